/*
 * Keeps each entry's data in item roles beside the displayed text: the caption as raw bytes, the
 * sub-item texts as a byte-array list, and the image index as an int. Readers convert these bytes
 * back unchanged. The icon is looked up in the image list only when SetImageIndex runs.
 */
#include "platform/win/ListViewQt.h"

#include <QByteArrayList>

#include "platform/ui/QtText.h"

namespace win {

namespace {
// The roles start above Qt::UserRole, so they never clash with Qt's own display or decoration
// roles.
enum Roles { CaptionRole = Qt::UserRole + 1, SubItemsRole, ImageIndexRole };

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
std::string Str(const QByteArray& b) { return std::string(b.constData(), static_cast<size_t>(b.size())); }
} // namespace

int TImageList::Add(const QIcon& icon)
{
    icons_.push_back(icon);
    return Count() - 1;
}

QIcon TImageList::Icon(int index) const
{
    if (index < 0 || index >= Count()) return QIcon();
    return icons_[static_cast<size_t>(index)];
}

TListView::TListView(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::ListMode);
    setIconSize(QSize(16, 16));
}

int TListView::InsertEntry(int index, const std::string& caption)
{
    // An index out of range, e.g. -1 or 10 with 3 entries, appends at 3, and 3 is returned.
    if (index < 0 || index > count()) index = count();
    auto* item = new QListWidgetItem(ui::QStr(caption));
    item->setData(CaptionRole, Bytes(caption));
    // This is stored explicitly so that ImageIndex returns -1 and not the 0 that an absent role
    // converts to.
    item->setData(ImageIndexRole, -1);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    insertItem(index, item);
    return index;
}

std::string TListView::Caption(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? Str(it->data(CaptionRole).toByteArray()) : std::string();
}

std::vector<std::string> TListView::SubItems(int index) const
{
    std::vector<std::string> out;
    if (const QListWidgetItem* it = item(index))
        for (const QByteArray& b : it->data(SubItemsRole).value<QByteArrayList>()) out.push_back(Str(b));
    return out;
}

void TListView::AddSubItem(int index, const std::string& text)
{
    QListWidgetItem* it = item(index);
    if (!it) return;
    QByteArrayList list = it->data(SubItemsRole).value<QByteArrayList>();
    list.append(Bytes(text));
    it->setData(SubItemsRole, QVariant::fromValue(list));
}

int TListView::ImageIndex(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->data(ImageIndexRole).toInt() : -1;
}

void TListView::SetImageIndex(int index, int imageIndex)
{
    QListWidgetItem* it = item(index);
    if (!it) return;
    it->setData(ImageIndexRole, imageIndex);
    // Without an image list, or with an index outside it, the item gets an empty icon. The index
    // is still stored.
    it->setIcon(images_ ? images_->Icon(imageIndex) : QIcon());
}

} // namespace win
