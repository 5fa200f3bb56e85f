// The file-open dialog's list view. Laying a list out measures every entry, so a folder is
// listed into it between BeginUpdate and EndUpdate: the entries are laid out once when the
// listing ends, not again for the whole list after each entry (which made a listing cost
// time that grew with the square of the folder). Each entry keeps its own width, so long
// names are shown whole.
#pragma once
#include "platform/win/ListViewQt.h"

#include <QPointer>

namespace maker {

class TOpenListView : public win::TListView {
public:
    using win::TListView::TListView;

    // Entries are about to be added: no layout until the matching EndUpdate.
    void BeginUpdate() { ++updating_; }
    // The last EndUpdate lays the entries out, once, if a layout was asked for meanwhile.
    void EndUpdate();
    bool Updating() const { return updating_ > 0; }
    // The layout passes the list has made over its entries so far.
    int LayoutPasses() const { return layoutPasses_; }

    void doItemsLayout() override;

private:
    int updating_ = 0;
    bool layoutAsked_ = false;
    int layoutPasses_ = 0;
};

// BeginUpdate for the guard's lifetime: the matching EndUpdate comes however the filling ends,
// an exception included; a list gone meanwhile is left alone.
class TListUpdate {
public:
    explicit TListUpdate(TOpenListView* view) : view_(view) { view_->BeginUpdate(); }
    ~TListUpdate()
    {
        if (view_) view_->EndUpdate();
    }
    TListUpdate(const TListUpdate&) = delete;
    TListUpdate& operator=(const TListUpdate&) = delete;

private:
    QPointer<TOpenListView> view_;
};

} // namespace maker
