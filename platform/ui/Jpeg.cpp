#include "platform/ui/Jpeg.h"

#include "platform/rtl/Streams.h"
#include "platform/ui/Picture.h"
#include "platform/ui/PictureRules.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace ui {

namespace {

// libjpeg ends the process on a fatal error unless error_exit returns elsewhere: it jumps
// back to the caller, which raises EJPEG after libjpeg's objects are destroyed.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    unsigned char* buffer;   // the encoder's output, freed on an error
};

void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

void OutputMessage(j_common_ptr) {}   // warnings are not printed

void InitErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    err.message[0] = '\0';
}

// Whether the rest of the data (after the first scan's header) can code every block of the
// frame the header declares.
bool HoldsItsBlocks(const jpeg_decompress_struct& cinfo)
{
    TJpegFrame frame;
    frame.Width = cinfo.image_width;
    frame.Height = cinfo.image_height;
    for (int i = 0; i < cinfo.num_components; ++i)
        frame.Components.push_back({cinfo.comp_info[i].h_samp_factor, cinfo.comp_info[i].v_samp_factor});
    frame.Progressive = cinfo.progressive_mode;
    frame.Arithmetic = cinfo.arith_code;
    return JpegLeastBytes(frame) <= cinfo.src->bytes_in_buffer;
}

// A row decoded as CMYK (4 bytes a pixel) turned, in place, into RGB32 pixels. Data written
// with an Adobe marker holds its inks inverted (255 is no ink), as Adobe's programs write it.
void CmykRowToRgb(uchar* row, JDIMENSION width, bool inverted)
{
    auto* out = reinterpret_cast<QRgb*>(row);
    for (JDIMENSION x = 0; x < width; ++x) {
        const uchar* in = row + 4 * x;
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(k * c / 255, k * m / 255, k * y / 255);
    }
}

[[noreturn]] void RaiseJpeg(const ErrorManager& err, int code)
{
    std::string text = "JPEG error #" + std::to_string(code);
    if (err.message[0]) text += std::string(": ") + err.message;
    throw EJPEG(text);
}

} // namespace

QImage DecodeJpeg(const uint8_t* data, size_t size)
{
    if (size == 0) throw EJPEG("JPEG error #42");
    jpeg_decompress_struct cinfo {};
    ErrorManager err {};
    InitErrors(err);
    cinfo.err = &err.pub;
    // Kept outside the jump so its value is defined after longjmp.
    QImage* volatile result = new QImage();
    if (setjmp(err.jump)) {
        int code = err.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        delete result;
        RaiseJpeg(err, code);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // The declared size decides before the decoder or the image allocates anything for it.
    try {
        CheckPictureSize(cinfo.image_width, cinfo.image_height);
    } catch (...) {
        jpeg_destroy_decompress(&cinfo);
        delete result;
        throw;
    }
    // So does a declared size whose blocks the rest of the file cannot hold (libjpeg would
    // make up the missing ones): the error of a file that ends too soon.
    if (!HoldsItsBlocks(cinfo)) ERREXIT(&cinfo, JERR_INPUT_EOF);
    // libjpeg makes no RGB of CMYK or YCCK pictures: they are read as CMYK and turned into RGB
    // row by row.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    *result = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                     cmyk ? QImage::Format_RGB32 : QImage::Format_RGB888);
    if (result->isNull()) {
        jpeg_destroy_decompress(&cinfo);
        delete result;
        throw EJPEG("JPEG error #53: picture too large");
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = result->scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) CmykRowToRgb(row, cinfo.output_width, cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    QImage image = result->convertToFormat(QImage::Format_RGB32);
    delete result;
    return image;
}

QImage LoadJpegFile(const std::string& fileName)
{
    const std::vector<uint8_t> bytes = rtl::ReadFileBytes(fileName);
    return DecodeJpeg(bytes.data(), bytes.size());
}

std::vector<uint8_t> EncodeJpeg(const QImage& image, int quality)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo {};
    ErrorManager err {};
    InitErrors(err);
    cinfo.err = &err.pub;
    unsigned long outSize = 0;
    err.buffer = nullptr;
    if (setjmp(err.jump)) {
        int code = err.pub.msg_code;
        jpeg_destroy_compress(&cinfo);
        free(err.buffer);
        RaiseJpeg(err, code);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &err.buffer, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
    cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> bytes(err.buffer, err.buffer + outSize);
    jpeg_destroy_compress(&cinfo);
    free(err.buffer);
    return bytes;
}

} // namespace ui
