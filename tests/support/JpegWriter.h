// JPEG files written by libjpeg itself, for the tests, seeds and benchmarks of the JPEG
// reader: any colour space, scan script or coding libjpeg's compressor takes. Qt-free.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <jpeglib.h>
#include <string>

namespace zt_test {

// A picture compressed by libjpeg from rows of samples in the colour space In: Setup sets what
// differs from the defaults (at Quality), Row gives the samples of each row.
inline std::string Compress(int width, int height, int components, J_COLOR_SPACE in, int quality,
                            const std::function<void(jpeg_compress_struct&)>& setup,
                            const std::function<const uint8_t*(int)>& row)
{
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr err {};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = in;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    setup(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW samples = const_cast<JSAMPROW>(row(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &samples, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
}

} // namespace zt_test
