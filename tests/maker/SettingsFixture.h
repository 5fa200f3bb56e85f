// The settings dialog over a started main window, generated pictures, and the dialog's state
// as short text.
#pragma once
#include "maker/TFrSettings.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/PictureControl.h"
#include "tests/maker/MakerFixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

namespace zt_test {

using Strings = std::vector<std::string>;

// A picture file's bytes: "BMP" or "JPG", w x h, a colour field with a stripe, so that no two
// sizes or colours give the same bytes.
inline std::string PictureBytes(const char* format, int w, int h, QColor colour = QColor(0x2a, 0x80, 0x3c))
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    p.fillRect(0, h / 3, w, std::max(1, h / 3), colour.lighter(170));
    p.end();
    if (std::string(format) == "JPG") {
        const std::vector<uint8_t> bytes = ui::EncodeJpeg(img, 85);
        return std::string(bytes.begin(), bytes.end());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return bytes.toStdString();
}

class SettingsSetup : public MakerSetup {
public:
    SettingsSetup() : m(Start()), d(m) { m.FrSettings = &d; }

    // The settings list replaced by these lines.
    void SetList(const Strings& lines)
    {
        m.Utils->RecList.Clear();
        for (const auto& l : lines) m.Utils->RecList.Add(l);
    }
    // The dialog opened on these lines (as its showing does).
    void Open(const Strings& lines)
    {
        SetList(lines);
        d.FormActivate();
    }
    const Strings& List() const { return m.Utils->RecList.Items(); }

    // A file of the work folder.
    std::string Temp(const std::string& name) const { return m.TempDir + name; }
    void PutTemp(const std::string& name, const std::string& bytes) const { WriteFile(Temp(name), bytes); }
    // A picture outside the work folder for the picture dialog to choose; its path.
    std::string Pic(const std::string& rel, const std::string& bytes) const
    {
        env.Dir().Write("pics/" + rel, bytes);
        return env.Dir() / ("pics/" + rel);
    }
    // The work folder's files without the main window's own.
    std::map<std::string, std::string> WorkFiles() const { return Files(m.TempDir); }

    maker::TFrMain& m;
    maker::TFrSettings d;
};

// A slot as text: its name, what it shows ("None" or the size), and which of Delete, Edit and
// Save As are enabled ("DES", "-" for a disabled one).
inline std::string Slot(maker::TFrSettings& d, int n)
{
    QLabel* info = n == 1 ? d.Labinfo1 : n == 2 ? d.Labinfo2 : d.LabInfo3;
    ui::TImage* image = n == 1 ? d.Image1 : n == 2 ? d.Image2 : d.Image3;
    QPushButton* del = n == 1 ? d.BtDelete1 : n == 2 ? d.BtDelete2 : d.BtDelete3;
    QPushButton* edit = n == 1 ? d.BtEdit1 : n == 2 ? d.BtEdit2 : d.BtEdit3;
    QPushButton* save = n == 1 ? d.BtSaveAs1 : n == 2 ? d.BtSaveAs2 : d.BtSaveAs3;
    QLabel* none = n == 1 ? d.Labnone1 : n == 2 ? d.Labnone2 : d.LabNone3;
    QLabel* label = n == 1 ? d.LabLogo : n == 2 ? d.LabSplash : d.LabIcon;
    std::string shows = image->isHidden() ? (none->isHidden() ? "?" : "None") : info->text().toStdString();
    return label->text().toStdString() + "|" + shows + "|" + (del->isEnabled() ? "D" : "-") + (edit->isEnabled() ? "E" : "-")
           + (save->isEnabled() ? "S" : "-");
}

// The fields as text: the start page and its mode, title, width, height, the switches and
// which preview picture each shows.
inline std::string Fields(maker::TFrSettings& d)
{
    const auto on = [](bool b) { return b ? "+" : "-"; };
    // Exactly one of the two pictures of a preview shows.
    const auto preview = [](ui::TImage* colour, ui::TImage* grey) {
        if (colour->isHidden() == grey->isHidden()) return "(both or none)";
        return colour->isHidden() ? "(grey)" : "(colour)";
    };
    return "url=" + d.EUrl->text().toStdString() + (d.RbLocal->isChecked() ? " local" : " link") + " open3"
           + on(d.BtOpen3->isEnabled()) + " title=" + d.Etitle->text().toStdString() + " w=" + d.EresX->text().toStdString()
           + " h=" + d.EresY->text().toStdString() + " nav" + on(d.CBNav->isChecked())
           + preview(d.ImgBarOn, d.ImgBarOff) + " bar" + on(d.CBbar->isChecked())
           + preview(d.ImgNavOn, d.ImgNavOff);
}

} // namespace zt_test
