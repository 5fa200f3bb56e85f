// A radio group after the class library's: a framed box of radio buttons laid out in columns,
// one of which (or none) is selected. Every change of the selection, by the user or by
// SetItemIndex, runs OnClick. The Tab key stops once in the group, on the selected button (the
// first while none is), and the arrow keys move between the buttons.
#pragma once
#include <QGroupBox>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace ui {

class TRadioGroup : public QGroupBox {
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    // The items anew, none selected (OnClick does not run).
    void SetItems(const std::vector<std::string>& items);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const;

    int Columns() const { return columns_; }
    void SetColumns(int columns);

    // -1: none selected. Selecting another item runs OnClick; -1 selects none without it.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    std::function<void()> OnClick;

private:
    void Layout();
    void SetTabStop();
    void Toggled(int index, bool checked);

    QButtonGroup* group_;
    QGridLayout* grid_;
    std::vector<QRadioButton*> buttons_;
    int columns_ = 1;
    int itemIndex_ = -1;
};

} // namespace ui
