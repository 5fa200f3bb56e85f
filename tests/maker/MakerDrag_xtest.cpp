// Dragging in the tree as the author does it: a real drag, started by pressing on a node and
// moving the mouse, delivered by Qt's own drag machinery. Such a drag always begins over the
// dragged node, where nothing may be dropped, and passes other refused spots on its way.
// The offscreen platform runs no drag loop (QDrag::exec returns at once), so this program
// runs on the xcb platform under a virtual X server (see CMakeLists.txt).
#include "tests/maker/EditorFixture.h"
#include "tests/support/WaitFor.h"

#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zt_test;
using maker::TFrMain;

namespace {

// A point of the tree's viewport in the window's coordinates.
QPoint InWindow(const TFrMain& m, QPoint p) { return m.TreeMain->viewport()->mapTo(&m, p); }

// The cursor the drag shows: a refusal or a move.
std::string DragCursor()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    if (!c) return "none";
    if (c->shape() == Qt::ForbiddenCursor) return "refused";
    if (c->shape() == Qt::DragMoveCursor) return "move";
    return "other";
}

// Notes the move the window gets when the pointer reaches a point of the screen.
class PointerArrival : public QObject {
public:
    PointerArrival(QWindow* window, QPoint global) : global_(global) { window->installEventFilter(this); }
    bool arrived = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->globalPosition().toPoint() == global_)
            arrived = true;
        return false;
    }

private:
    QPoint global_;
};

// Presses on the dragged node and moves a little along it, which starts Qt's drag there; inside
// the drag's loop the mouse goes over the node once more, then to each of the spots, and is
// released on the last one. Returns the cursor shown at each spot, the node first.
std::vector<std::string> DragAlong(TFrMain& m, QTreeWidgetItem* dragged, const std::vector<QPoint>& spots)
{
    QWindow* window = m.windowHandle();
    const QRect row = m.TreeMain->visualItemRect(dragged);
    const QPoint press = InWindow(m, {row.left() + 2, row.center().y()});
    const QPoint along = press + QPoint(QGuiApplication::styleHints()->startDragDistance() + 2, 0);
    // The drag's first position is where the pointer stands when it starts. The X server
    // reports the pointer's jump there as a move of its own, without a button, and in its own
    // time; landing between the press's moves it would end the view's drag before it starts.
    // So the press waits for it.
    const QPoint start = m.mapToGlobal(along);
    if (QCursor::pos() != start) {
        PointerArrival arrival(window, start);
        QCursor::setPos(start);
        EXPECT_TRUE(WaitFor([&] { return arrival.arrived; }, 60000)) << "the pointer's move never reached the window";
    }
    std::vector<std::string> seen;
    bool inLoop = false;
    // Looks until the drag's loop runs (on a busy machine the press and the first moves may
    // take longer than any fixed delay), then moves and releases inside it.
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (!m.TreeMain->findChild<QDrag*>()) return;
        steps.stop();
        inLoop = true;
        QTest::mouseMove(window, along + QPoint(1, 0));
        seen.push_back(DragCursor());
        for (const QPoint& p : spots) {
            QTest::mouseMove(window, InWindow(m, p));
            seen.push_back(DragCursor());
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(m, spots.back()));
    });
    steps.start(20);
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    QTest::mouseMove(window, press + QPoint(1, 0));
    QTest::mouseMove(window, along);   // starts the drag; returns when it is over
    EXPECT_TRUE(inLoop) << "no drag was started";
    return seen;
}

TEST(MakerDragUnderX, ARealDragMovesTheNodeWhereTheDropIsTaken)
{
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a window system's drag loop";
    struct Case {
        const char* name;
        std::vector<int> dragged;
        std::vector<std::pair<std::vector<int>, Spot>> path;   // an empty place: the empty area
        int answer;                                            // to the shortcut question; 0: none
        std::vector<std::string> cursors;
        const char* tree;
    };
    const Case cases[] = {
        {"a link into a group", {1}, {{{2}, Spot::Text}}, 0, {"refused", "move"}, "A#0{a1#1[Ctrl+1],-#3,B#0{b1#2}},C#0{w#1}"},
        {"a group past a link onto the empty area", {0, 2}, {{{1}, Spot::Text}, {{}, Spot::Below}}, 0,
         {"refused", "refused", "move"}, "A#0{a1#1[Ctrl+1],-#3},w#1,C#0,B#0{b1#2}"},
        {"a link with a shortcut onto the empty area", {0, 0}, {{{}, Spot::Below}}, ui::mrYes, {"refused", "move"},
         "A#0{-#3,B#0{b1#2}},w#1,C#0,a1#1"},
        {"a group past a group onto a link", {2}, {{{0}, Spot::Text}, {{1}, Spot::Text}}, 0,
         {"refused", "move", "refused"}, kBase},
        {"a group into its own entry", {0}, {{{0, 2}, Spot::Text}}, 0, {"refused", "refused"}, kBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorSetup s;
        ShowBaseOpen(s.m);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.m, 60000));
        // The window's layout settles once it is on the screen: the menu bar takes its place
        // above the tool bar and the tree.
        ASSERT_TRUE(WaitFor([&] { return s.m.centralWidget()->y() > 0; }, 60000));
        std::vector<QPoint> spots;
        for (const auto& [place, spot] : c.path) spots.push_back(PointOn(s.m, place.empty() ? nullptr : NodeAt(s.m, place), spot));
        if (c.answer) s.dialogs.Box(c.answer);

        EXPECT_EQ(DragAlong(s.m, NodeAt(s.m, c.dragged), spots), c.cursors);
        EXPECT_EQ(s.dialogs.Pending(), 0u);
        EXPECT_EQ(Tree(s.m), c.tree);
        EXPECT_EQ(s.m.FSaved, std::string(c.tree) == kBase);
        EXPECT_EQ(Preview(s.m), FreshPreview(s.m, s.env.Dir() / "scratch.dat"));
    }
}

} // namespace
