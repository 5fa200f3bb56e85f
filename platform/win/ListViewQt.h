// The class library's list view and image list: a Qt list widget whose entries carry a
// caption, sub-item texts and an index into the image list that gives their icon.
#pragma once
#include <QIcon>
#include <QListWidget>
#include <string>
#include <vector>

namespace win {

class TImageList {
public:
    int Add(const QIcon& icon);   // returns the icon's index
    int Count() const { return static_cast<int>(icons_.size()); }
    void Clear() { icons_.clear(); }
    QIcon Icon(int index) const;  // an empty icon out of range

private:
    std::vector<QIcon> icons_;
};

class TListView : public QListWidget {
    Q_OBJECT
public:
    explicit TListView(QWidget* parent = nullptr);

    // The images the entries' image indexes refer to (not owned).
    void SetSmallImages(TImageList* images) { images_ = images; }
    TImageList* SmallImages() const { return images_; }

    int Count() const { return count(); }
    // A new entry at index (Count(): at the end) with the caption; returns its index.
    int InsertEntry(int index, const std::string& caption);
    int AddEntry(const std::string& caption) { return InsertEntry(Count(), caption); }
    void ClearEntries() { clear(); }

    std::string Caption(int index) const;
    std::vector<std::string> SubItems(int index) const;
    void AddSubItem(int index, const std::string& text);
    // -1 (the default) shows no icon.
    int ImageIndex(int index) const;
    void SetImageIndex(int index, int imageIndex);

private:
    TImageList* images_ = nullptr;
};

} // namespace win
