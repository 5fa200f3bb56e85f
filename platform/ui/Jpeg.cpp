#include "platform/ui/Jpeg.h"

#include "platform/rtl/Streams.h"
#include "platform/ui/Picture.h"
#include "platform/ui/PictureRules.h"

#include <algorithm>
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

// libjpeg takes a scan that goes against the progression before it (one that refines what no
// scan has coded yet, or codes a coefficient again at a coarser position) with a warning, and
// walks every block of its components all the same: a damaged picture, ended as a fatal
// error ends it. Other warnings (bytes between markers, data that ends early) come with
// pictures that load, and pass unprinted.
void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code == JWRN_BOGUS_PROGRESSION) (*cinfo->err->error_exit)(cinfo);
}

// Ends the decode with the message code and its two numbers, as libjpeg's own errors end it.
void Refuse(j_common_ptr cinfo, int code, int first, int second)
{
    cinfo->err->msg_code = code;
    cinfo->err->msg_parm.i[0] = first;
    cinfo->err->msg_parm.i[1] = second;
    (*cinfo->err->error_exit)(cinfo);
}

constexpr int kTooManyScans = 1000;   // our own message code, after libjpeg's
const char* const kOwnMessages[] = {"Scan %d is beyond the limit of %d scans"};

// Follows the scans as libjpeg starts them: the progress monitor is called before every
// piece of input is read, and a new scan number means a scan whose header has been read and
// none of whose data has. A scan is refused past the limit, and when it adds nothing: when
// it lowers no coefficient's bit position (libjpeg's coef_bits: -1 before a coefficient's
// first scan, then the bit the last scan coded it down to) for its components. A repeated
// first scan coded down to bit 0 draws no warning from libjpeg. A sequential picture codes a
// component whole in one scan: a second scan of it adds nothing.
struct ScanWatch {
    jpeg_progress_mgr pub;
    int scan = 0;
    int bits[MAX_COMPONENTS][DCTSIZE2];   // as coef_bits stood after the scans before
};

void WatchScans(j_common_ptr common)
{
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* watch = reinterpret_cast<ScanWatch*>(cinfo->progress);
    if (cinfo->input_scan_number == watch->scan) return;
    watch->scan = cinfo->input_scan_number;
    if (watch->scan > kJpegMostScans) Refuse(common, kTooManyScans, watch->scan, kJpegMostScans);
    bool adds = false;
    for (int i = 0; i < cinfo->comps_in_scan; ++i) {
        const int c = cinfo->cur_comp_info[i]->component_index;
        for (int k = 0; k < DCTSIZE2; ++k) {
            const int now = cinfo->coef_bits ? cinfo->coef_bits[c][k] : 0;
            int& before = watch->bits[c][k];
            if (now >= 0 && (before < 0 || now < before)) adds = true;
            before = now;
        }
    }
    if (!adds) Refuse(common, JWRN_BOGUS_PROGRESSION, cinfo->cur_comp_info[0]->component_index, cinfo->Ss);
}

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
    err.pub.emit_message = EmitMessage;
    err.pub.addon_message_table = kOwnMessages;
    err.pub.first_addon_message = err.pub.last_addon_message = kTooManyScans;
    cinfo.err = &err.pub;
    ScanWatch watch;
    watch.pub.progress_monitor = WatchScans;
    for (auto& component : watch.bits) std::fill(std::begin(component), std::end(component), -1);
    // Kept outside the jump so its value is defined after longjmp.
    QImage* volatile result = new QImage();
    if (setjmp(err.jump)) {
        int code = err.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        delete result;
        RaiseJpeg(err, code);
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &watch.pub;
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
