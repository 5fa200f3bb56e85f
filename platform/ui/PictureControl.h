// An image control after the class library's: shows a picture at its top left corner, or
// stretched to the control; with AutoSize the control takes the picture's size.
#pragma once
#include "platform/ui/Picture.h"

#include <QWidget>

namespace ui {

class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent = nullptr);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // Call after changing the picture (a new one is shown and, with AutoSize, sized to).
    void PictureChanged();
    void SetPicture(const TPicture& picture);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);
    // Sets the size; with AutoSize and a picture the control keeps the picture's size.
    void SetBounds(int width, int height);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool center_ = false;
};

} // namespace ui
