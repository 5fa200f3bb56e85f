/*
 * Item layout waits while updates nest and runs once after the outermost EndUpdate.
 */
#include "maker/TFrOpen_List.h"

namespace maker {

void TOpenListView::EndUpdate()
{
    // An EndUpdate with no open update is ignored.
    if (updating_ == 0 || --updating_ > 0) return;
    if (!layoutAsked_) return;
    layoutAsked_ = false;
    scheduleDelayedItemsLayout();
}

void TOpenListView::doItemsLayout()
{
    if (updating_ > 0) {
        layoutAsked_ = true;
        return;
    }
    ++layoutPasses_;
    win::TListView::doItemsLayout();
}

} // namespace maker
