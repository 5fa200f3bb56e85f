// A window whose connections the check reads: every way of handing Qt a handler, guarded and
// not. Not built.
#include "platform/ui/GuardedCall.h"

TFrPlanted::TFrPlanted()
{
    connect(Bok, &QPushButton::clicked, this, ui::Guarded(this, [this] { BokClick(); }));
    connect(LV, &QWidget::customContextMenuRequested, this,
            ui::Guarded(this, [this](const QPoint& pos) { Popup(pos); }));
    connect(BCancel, &QPushButton::clicked, this, [this] { BCancelClick(); });
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(Edit, &QLineEdit::textChanged,
                     this, [this](const QString& t) { ui::GuardedCall(this, [&] { EditChange(t); }); });
    QMetaObject::invokeMethod(this, ui::Guarded(this, [this] { FormShow(); }), Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this] { FormActivate(); }, Qt::QueuedConnection);
    QTimer::singleShot(0, this, ui::Guarded(this, [this] { Tick(); }));
    QTimer::singleShot(100, this, [this] { Tick(); });
    // connect(Bok, &QPushButton::clicked, this, [this] { BokClick(); });
    /* QTimer::singleShot(0, this, [this] { Tick(); }); */
    Label->setText("connect(a, b, c)");
    QObject::disconnect(Edit, nullptr, this, nullptr);
    http_.Disconnect();
}
