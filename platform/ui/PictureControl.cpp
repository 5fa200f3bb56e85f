/*
 * TImage keeps its own copy of a picture and draws it in paintEvent, stretched over the control,
 * centred in it or at its top left. Changes of picture or AutoSize end in PictureChanged, which
 * resizes to the picture (with AutoSize), refreshes the size hint for layouts and repaints.
 */
#include "platform/ui/PictureControl.h"

#include <QPainter>

namespace ui {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const TPicture& picture)
{
    picture_.Assign(picture);
    PictureChanged();
}

void TImage::PictureChanged()
{
    // An empty picture leaves the control's size as it is, even with AutoSize on.
    if (autoSize_ && !picture_.Empty()) resize(picture_.Width(), picture_.Height());
    updateGeometry();
    update();
}

void TImage::SetAutoSize(bool on)
{
    autoSize_ = on;
    PictureChanged();
}

void TImage::SetStretch(bool on)
{
    stretch_ = on;
    update();
}

void TImage::SetCenter(bool on)
{
    center_ = on;
    update();
}

void TImage::SetBounds(int width, int height)
{
    if (autoSize_ && !picture_.Empty()) {
        width = picture_.Width();
        height = picture_.Height();
    }
    resize(width, height);
}

QSize TImage::sizeHint() const
{
    return picture_.Empty() ? QSize(105, 105) : QSize(picture_.Width(), picture_.Height());
}

void TImage::paintEvent(QPaintEvent*)
{
    if (picture_.Empty()) return;
    QPainter p(this);
    if (stretch_) {
        p.drawImage(rect(), picture_.Image());
        return;
    }
    QPoint at(0, 0);
    // A picture larger than the control gets a negative offset: a 200-pixel-wide picture in a
    // 100-pixel control starts at -50, so its middle shows.
    if (center_) at = QPoint((width() - picture_.Width()) / 2, (height() - picture_.Height()) / 2);
    p.drawImage(at, picture_.Image());
}

} // namespace ui
