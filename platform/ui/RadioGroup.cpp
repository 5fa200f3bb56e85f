/*
 * The box owns its buttons in buttons_, each registered in a QButtonGroup under its index. The
 * group's idToggled signal is the only road to a selected item, so both a click and SetItemIndex
 * end in Toggled, which records the index, moves the tab stop and runs OnClick.
 */
#include "platform/ui/RadioGroup.h"

#include "platform/ui/GuardedCall.h"
#include "platform/ui/QtText.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)), grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(8, 2, 8, 2);
    grid_->setVerticalSpacing(0);
    connect(group_, &QButtonGroup::idToggled, this, Guarded(this, [this](int id, bool checked) { Toggled(id, checked); }));
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return index >= 0 && index < Count() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

void TRadioGroup::SetItems(const std::vector<std::string>& items)
{
    for (QRadioButton* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    itemIndex_ = -1;
    for (const std::string& text : items) {
        auto* b = new QRadioButton(QStr(text), this);
        // The button's id is its index in buttons_, which Toggled receives as the item index.
        group_->addButton(b, Count());
        buttons_.push_back(b);
    }
    Layout();
    SetTabStop();
}

void TRadioGroup::SetColumns(int columns)
{
    columns_ = columns < 1 ? 1 : columns;
    Layout();
}

void TRadioGroup::Layout()
{
    for (QRadioButton* b : buttons_) grid_->removeWidget(b);
    // Buttons fill columns top to bottom: 5 items in 2 columns give 3 rows, items 0 to 2 in the
    // first column and 3 to 4 in the second.
    const int rows = (Count() + columns_ - 1) / columns_;
    for (int i = 0; i < Count(); ++i) grid_->addWidget(buttons_[static_cast<size_t>(i)], rows ? i % rows : 0, rows ? i / rows : 0);
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < 0 || index >= Count()) {
        itemIndex_ = -1;
        // An exclusive group will not uncheck its checked button, so exclusivity is lifted while
        // all are cleared; no button becomes checked, so Toggled changes nothing and OnClick does
        // not run.
        group_->setExclusive(false);
        for (QRadioButton* b : buttons_) b->setChecked(false);
        group_->setExclusive(true);
        SetTabStop();
        return;
    }
    Button(index)->setChecked(true);
}

void TRadioGroup::SetTabStop()
{
    QRadioButton* stop = Button(itemIndex_ < 0 ? 0 : itemIndex_);
    for (QRadioButton* b : buttons_) b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::Toggled(int index, bool checked)
{
    // Skips the uncheck of the old button and a repeated check of the current one.
    if (!checked || index == itemIndex_) return;
    itemIndex_ = index;
    SetTabStop();
    if (OnClick) OnClick();
}

} // namespace ui
