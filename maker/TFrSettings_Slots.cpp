// The settings dialog's three picture slots (1 logo, 2 splash, 3 icon): what a slot shows,
// bringing a picture into the work folder, deleting it, editing it with another program,
// exporting and previewing it, and the backup of each slot at the opening that Cancel writes
// back.
//
// A slot's name is always a bare file name of the work folder (or empty), so no slot ever
// deletes, writes or opens anything outside it; without a work folder the slots refuse to
// work, as Save and Open do. Open reads the chosen picture before anything of the slot
// changes, and copies the file's bytes as they are; the backups hold bytes too, so Cancel and
// Save As lose nothing of a picture.
#include "maker/TFrSettings.h"

#include "common/UMain.h"
#include "maker/SettingsDialogRules.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/PictureControl.h"
#include "platform/ui/QtText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextBoundaryFinder>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace maker {

namespace {

constexpr const char* kReplaceQuestion = "Do you want to replace current image with the new one?";
constexpr const char* kDeleteQuestion = "Do you want do delete this image from file?";
constexpr const char* kIconSize = "Cannot load image. The image size must be 32x32 pixels.";
constexpr const char* kPictureFilter = "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp";
constexpr const char* kIconFilter = "All (*.bmp)|*.bmp";

constexpr int kFrame = 100;
constexpr int kButtonWidth = 81;
constexpr int kButtonHeight = 25;

// Whether anything (a file, a folder, a link) has this name.
bool InUse(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A name shortened to a width with "..." in its middle, cut between letters only, so that
// its beginning and its extension stay readable.
QString ElidedName(const QString& name, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(name) <= width) return name;
    std::vector<qsizetype> cuts;
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, name);
    for (qsizetype at = 0; at >= 0; at = letters.toNextBoundary()) cuts.push_back(at);
    const size_t count = cuts.size() - 1;
    for (size_t kept = count; kept-- > 0;) {
        const size_t head = (kept + 1) / 2;
        const QString text = name.left(cuts[head]) + "..." + name.mid(cuts[count - kept / 2]);
        if (metrics.horizontalAdvance(text) <= width) return text;
    }
    return "...";
}

} // namespace

// ---- a file's bytes kept aside ----

void TFileCopy::LoadFromFile(const std::string& FileName)
{
    Clear();
    bytes_ = rtl::ReadFileBytes(FileName);
    held_ = true;
}

void TFileCopy::SaveToFile(const std::string& FileName) const
{
    rtl::WriteFileAtomic(FileName, bytes_.data(), bytes_.size());
}

void TFileCopy::Clear()
{
    held_ = false;
    bytes_.clear();
}

// ---- the slots' controls ----

void TFrSettings::BuildSlotPage(int Slot, QWidget* page, const char* noneText)
{
    TSlot& s = slot_[Slot - 1];
    const std::string n = std::to_string(Slot);
    const auto name = [](QObject* o, const std::string& text) { o->setObjectName(QString::fromStdString(text)); };
    auto button = [&](QPushButton*& b, const std::string& objectName, const char* caption, int y) {
        b = new QPushButton(caption, page);
        name(b, objectName);
        b->setGeometry(128, y, kButtonWidth, kButtonHeight);
        b->setAutoDefault(false);
    };

    s.Lab = new QLabel(page);
    name(s.Lab, Slot == 1 ? "LabLogo" : Slot == 2 ? "LabSplash" : "LabIcon");
    s.Lab->setGeometry(6, 3, 203, 16);
    s.Shape = new QFrame(page);
    name(s.Shape, "Shape" + n);
    s.Shape->setGeometry(6, 22, kFrame, kFrame);
    s.Shape->setStyleSheet("QFrame { background: white; border: 1px solid black; }");
    s.Image = new ui::TImage(page);
    name(s.Image, "Image" + n);
    s.Image->setGeometry(6, 22, kFrame, kFrame);
    s.Image->SetStretch(true);
    s.Image->SetCenter(Slot == 1);
    s.Image->hide();
    s.Image->installEventFilter(this);
    s.None = new QLabel(noneText, page);
    name(s.None, Slot == 3 ? "LabNone3" : "Labnone" + n);
    s.None->setGeometry(8, 24, kFrame - 4, kFrame - 4);
    s.None->setAlignment(Qt::AlignCenter);
    s.None->setWordWrap(true);
    s.Info = new QLabel("0x0", page);
    name(s.Info, Slot == 3 ? "LabInfo3" : "Labinfo" + n);
    s.Info->setGeometry(6, 124, kFrame, 16);
    s.Info->setAlignment(Qt::AlignCenter);

    button(s.Open, Slot == 3 ? "BtOpenIcon" : "BtOpen" + n, "Open", 22);
    button(s.Delete, "BtDelete" + n, "Delete", 50);
    button(s.Edit, "BtEdit" + n, "Edit", 78);
    button(s.Refresh, "BtRefresh" + n, "Refresh", 78);
    button(s.SaveAs, "BtSaveAs" + n, "Save As", 106);
    s.Refresh->hide();
    s.Delete->setEnabled(false);
    s.Edit->setEnabled(false);
    s.SaveAs->setEnabled(false);
    // Each button runs its own handler.
    using Handler = void (TFrSettings::*)();
    struct THandlers {
        Handler Open, Delete, Edit, Refresh, SaveAs;
    };
    static constexpr THandlers handlers[] = {
        {&TFrSettings::BtOpen1Click, &TFrSettings::BtDelete1Click, &TFrSettings::BtEdit1Click,
         &TFrSettings::BtRefresh1Click, &TFrSettings::BtSaveAs1Click},
        {&TFrSettings::BtOpen2Click, &TFrSettings::BtDelete2Click, &TFrSettings::BtEdit2Click,
         &TFrSettings::BtRefresh2Click, &TFrSettings::BtSaveAs2Click},
        {&TFrSettings::BtOpenIconClick, &TFrSettings::BtDelete3Click, &TFrSettings::BtEdit3Click,
         &TFrSettings::BtRefresh3Click, &TFrSettings::BtSaveAs3Click},
    };
    const THandlers& h = handlers[Slot - 1];
    const auto wire = [this](QPushButton* b, Handler handler) {
        connect(b, &QPushButton::clicked, this, ui::Guarded(this, [this, handler] { (this->*handler)(); }));
    };
    wire(s.Open, h.Open);
    wire(s.Delete, h.Delete);
    wire(s.Edit, h.Edit);
    wire(s.Refresh, h.Refresh);
    wire(s.SaveAs, h.SaveAs);

    switch (Slot) {
    case 1:
        LabLogo = s.Lab, Image1 = s.Image, Shape1 = s.Shape, Labnone1 = s.None, Labinfo1 = s.Info;
        BtOpen1 = s.Open, BtDelete1 = s.Delete, BtEdit1 = s.Edit, BtRefresh1 = s.Refresh, BtSaveAs1 = s.SaveAs;
        s.Copy = &Img1, s.Changed = &LogoChanged, s.Backup = &LogoBackup;
        break;
    case 2:
        LabSplash = s.Lab, Image2 = s.Image, Shape2 = s.Shape, Labnone2 = s.None, Labinfo2 = s.Info;
        BtOpen2 = s.Open, BtDelete2 = s.Delete, BtEdit2 = s.Edit, BtRefresh2 = s.Refresh, BtSaveAs2 = s.SaveAs;
        s.Copy = &Img2, s.Changed = &SplashChanged, s.Backup = &SplashBackup;
        break;
    default:
        LabIcon = s.Lab, Image3 = s.Image, Shape3 = s.Shape, LabNone3 = s.None, LabInfo3 = s.Info;
        BtOpenIcon = s.Open, BtDelete3 = s.Delete, BtEdit3 = s.Edit, BtRefresh3 = s.Refresh, BtSaveAs3 = s.SaveAs;
        s.Copy = &Img3, s.Changed = &IconChanged, s.Backup = &IconBackup;
        break;
    }
    ShowEmpty(s, false);
}

TFrSettings::TSlot* TFrSettings::SlotAt(int Slot)
{
    return Slot >= 1 && Slot <= SlotCount ? &slot_[Slot - 1] : nullptr;
}

const std::string& TFrSettings::SlotFileName(int Slot) const
{
    static const std::string none;
    return Slot >= 1 && Slot <= SlotCount ? slot_[Slot - 1].Name : none;
}

void TFrSettings::SetSlotName(int Slot, const std::string& Name)
{
    TSlot& s = *SlotAt(Slot);
    s.Name = Name;
    // A name too long for its label is shortened there and shown whole as its tooltip.
    const QString whole = ui::QStr(Name);
    const QString shown = ElidedName(whole, s.Lab->fontMetrics(), s.Lab->contentsRect().width());
    s.Lab->setText(shown);
    s.Lab->setToolTip(shown == whole ? QString() : whole);
}

// ---- showing a slot ----

void TFrSettings::Proc(int Slot, bool Show)
{
    TSlot* s = SlotAt(Slot);
    if (!s) return;
    if (Show) {
        std::string problem;
        if (ShowSlot(*s, problem)) return;
        // The opening names every such picture in one message; elsewhere it is shown at once.
        if (loading_) problems_.push_back(problem);
        else TUMain::Msg("The picture " + problem, "error");
        return;
    }
    s->Image->hide();
    if (!s->Name.empty() && rtl::FileExists(WorkFile(s->Name))) std::remove(WorkFile(s->Name).c_str());
    SetSlotName(Slot, "");
    ShowEmpty(*s, false);
}

bool TFrSettings::ShowSlot(TSlot& s, std::string& problem)
{
    try {
        ui::TPicture picture;
        picture.LoadFromFile(WorkFile(s.Name));
        s.Image->SetPicture(picture);
    } catch (const std::exception& e) {
        problem = PictureProblem(s.Name, ui::ExceptionText(e), TempDir());
        ShowEmpty(s, true);
        return false;
    }
    s.Image->show();
    s.Info->setText(QString::number(s.Image->Picture().Width()) + "x" + QString::number(s.Image->Picture().Height()));
    s.Shape->hide();
    s.None->hide();
    s.Info->show();
    s.Delete->setEnabled(true);
    s.Edit->setEnabled(true);
    s.SaveAs->setEnabled(true);
    return true;
}

// The empty look: the frame with its "None". A slot that keeps the name of a picture that
// cannot be read can still be deleted.
void TFrSettings::ShowEmpty(TSlot& s, bool keepName)
{
    s.Image->hide();
    s.Image->Picture().Clear();
    s.Image->PictureChanged();
    s.Shape->show();
    s.None->show();
    s.Info->hide();
    s.Delete->setEnabled(keepName && !s.Name.empty());
    s.Edit->setEnabled(false);
    s.SaveAs->setEnabled(false);
}

const std::string& TFrSettings::TempDir() const
{
    return FrMain_.TempDir;
}

bool TFrSettings::HasWorkFolder() const
{
    return FrMain_.WorkFolder() && !TempDir().empty();
}

void TFrSettings::RequireWorkFolder() const
{
    // Without the work folder a slot's name would be a file of the current folder.
    if (!HasWorkFolder()) throw rtl::EPathError("ZTMaker has no work folder.");
}

std::string TFrSettings::WorkFile(const std::string& Name) const
{
    RequireWorkFolder();
    return TempDir() + Name;
}

// ---- backups ----

void TFrSettings::TakeBackup(TSlot& s)
{
    s.Backup->clear();
    s.Copy->Clear();
    if (!HasWorkFolder()) return;
    *s.Backup = WorkFile(s.Name);
    // A missing file has nothing to write back.
    if (!rtl::FileExists(*s.Backup)) return;
    try {
        s.Copy->LoadFromFile(*s.Backup);
    } catch (const std::exception& e) {
        // A picture that could not be read is named once already.
        if (!s.Image->isHidden()) problems_.push_back(PictureProblem(s.Name, ui::ExceptionText(e), TempDir()));
    }
}

void TFrSettings::Restore()
{
    // Without a work folder no slot changed a file.
    if (!HasWorkFolder()) return;
    // A picture chosen and then cancelled is not packed with the next Save. Its name may be
    // one a slot's file had at the opening (deleted since): that file is written back below.
    for (const std::string& name : brought_) {
        const std::string file = WorkFile(name);
        if (InUse(file) && std::remove(file.c_str()) != 0)
            ReportError(rtl::EInOutError("The picture " + name + " cannot be removed from the work folder: " +
                                        std::strerror(errno) + "."));
    }
    brought_.clear();
    for (TSlot& s : slot_) {
        if (!*s.Changed || s.Copy->Empty() || s.Backup->empty()) continue;
        try {
            s.Copy->SaveToFile(*s.Backup);
        } catch (const std::exception& e) {
            ReportError(e);
        }
    }
}

// ---- Open ----

void TFrSettings::OpenSlot(int Slot)
{
    TSlot& s = *SlotAt(Slot);
    RequireWorkFolder();
    if (!s.Image->isHidden()
        && ui::Dialogs().MessageBox(kReplaceQuestion, "Confirm", ui::BoxIcon::Question, ui::BoxButtons::YesNo) == ui::mrNo)
        return;
    OPDlg.Filter = Slot == 3 ? kIconFilter : kPictureFilter;
    if (!OPDlg.Execute()) return;
    const std::string chosen = OPDlg.FileName;

    // The new picture is read before anything of the slot changes: one that cannot be read
    // leaves the slot, its file and its name as they were.
    std::vector<uint8_t> bytes;
    try {
        if (Slot == 3 && TGraph::ImageWH(chosen) != "32x32") {
            TUMain::ShowMsg(kIconSize);
            return;
        }
        ui::TPicture picture;
        picture.LoadFromFile(chosen);
        bytes = rtl::ReadFileBytes(chosen);
    } catch (const std::exception& e) {
        ReportError(e);
        return;
    }

    // The slot's own file makes room for the new one: a picture of the same name keeps it.
    const std::string old = s.Name;
    const std::string fresh = PictureCopyName(FileNamePart(chosen), [&](const std::string& name) {
        return name != old && InUse(WorkFile(name));
    });
    try {
        rtl::WriteFileAtomic(WorkFile(fresh), bytes.data(), bytes.size());
    } catch (const std::exception& e) {
        ReportError(e);
        return;
    }
    if (fresh != old) brought_.push_back(fresh);
    if (!old.empty() && old != fresh && rtl::FileExists(WorkFile(old))) std::remove(WorkFile(old).c_str());
    SetSlotName(Slot, fresh);
    Proc(Slot, true);
    *s.Changed = true;
}

void TFrSettings::BtOpen1Click() { OpenSlot(1); }
void TFrSettings::BtOpen2Click() { OpenSlot(2); }
void TFrSettings::BtOpenIconClick() { OpenSlot(3); }

// ---- Delete ----

void TFrSettings::DeleteSlot(int Slot)
{
    RequireWorkFolder();
    if (TUMain::MsgYesNo(kDeleteQuestion, "Conf") != ui::mrYes) return;
    Proc(Slot, false);
    *SlotAt(Slot)->Changed = true;
}

void TFrSettings::BtDelete1Click() { DeleteSlot(1); }
void TFrSettings::BtDelete2Click() { DeleteSlot(2); }
void TFrSettings::BtDelete3Click() { DeleteSlot(3); }

// ---- Edit and Refresh ----

void TFrSettings::EditSlot(int Slot)
{
    TSlot& s = *SlotAt(Slot);
    if (s.Name.empty()) return;
    RequireWorkFolder();
    if (!TUMain::EditFile(TempDir(), s.Name)) TUMain::ExecuteFile(TempDir(), s.Name);
    s.Edit->hide();
    s.Refresh->show();
    *s.Changed = true;
}

void TFrSettings::RefreshSlot(int Slot)
{
    TSlot& s = *SlotAt(Slot);
    s.Edit->show();
    s.Refresh->hide();
    // A slot emptied since the edit has nothing to show again.
    if (s.Name.empty()) return;
    Proc(Slot, true);
}

void TFrSettings::BtEdit1Click() { EditSlot(1); }
void TFrSettings::BtEdit2Click() { EditSlot(2); }
void TFrSettings::BtEdit3Click() { EditSlot(3); }
void TFrSettings::BtRefresh1Click() { RefreshSlot(1); }
void TFrSettings::BtRefresh2Click() { RefreshSlot(2); }
void TFrSettings::BtRefresh3Click() { RefreshSlot(3); }

// ---- Save As ----

void TFrSettings::SaveSlotAs(int Slot)
{
    TSlot& s = *SlotAt(Slot);
    if (s.Name.empty()) return;
    const std::string file = WorkFile(s.Name);
    SVDlg.FileName = s.Name;
    if (!SVDlg.ExecuteSave()) return;
    // The slot's file as it is: the same format, nothing lost.
    const std::vector<uint8_t> bytes = rtl::ReadFileBytes(file);
    rtl::WriteFileAtomic(SVDlg.FileName, bytes.data(), bytes.size());
}

void TFrSettings::BtSaveAs1Click() { SaveSlotAs(1); }
void TFrSettings::BtSaveAs2Click() { SaveSlotAs(2); }
void TFrSettings::BtSaveAs3Click() { SaveSlotAs(3); }

// ---- preview ----

void TFrSettings::PreviewSlot(int Slot)
{
    TSlot& s = *SlotAt(Slot);
    if (s.Image->isHidden()) return;
    TGraph::ShowImage(*s.Image, s.Name + " " + ui::StdStr(s.Info->text()));
}

void TFrSettings::Image1DblClick() { PreviewSlot(1); }
void TFrSettings::Image2DblClick() { PreviewSlot(2); }
void TFrSettings::Image3DblClick() { PreviewSlot(3); }

bool TFrSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Image1) Image1DblClick();
        else if (watched == Image2) Image2DblClick();
        else if (watched == Image3) Image3DblClick();
        else return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrSettings::ReportError(const std::exception& e)
{
    ui::ReportException(this, e);
}

} // namespace maker
