// A bitmap after the class library's: an image of a set size with a canvas to draw on it.
// Files load and save in the BMP format.
#pragma once
#include "platform/ui/Canvas.h"

#include <QImage>
#include <memory>
#include <string>

namespace ui {

class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    explicit TBitmap(const QImage& image);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap();

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull(); }
    // New pixels are white; the kept part keeps its pixels.
    void SetSize(int width, int height);

    TCanvas& Canvas() { return *canvas_; }

    void LoadFromFile(const std::string& fileName);   // EFOpenError; EInvalidGraphic (also over the size limit)
    void SaveToFile(const std::string& fileName) const;  // EFCreateError

    const QImage& Image() const { return image_; }
    void Assign(const QImage& image);

private:
    QImage image_;
    std::unique_ptr<TCanvas> canvas_;
};

} // namespace ui
