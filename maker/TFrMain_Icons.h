// ZTMaker's pictures, drawn in code: the tool bar and popup pictures by index (0 new, 1 open,
// 2 save, 3 settings, 4 exit, 5 menu group, 6 line, 7 hyperlink, 8 local file, 9 edit,
// 10 insert, 11 delete, 12 up, 13 down, 14 help, 15 about, 16 save as) in the states of the
// image lists ImList1 (normal), ImList2 (hot) and ImList3 (disabled); the four kind pictures
// of ImgList1 (index = TMenuItemKind); and the about box's picture.
#pragma once
#include <QIcon>
#include <QImage>

namespace maker {

inline constexpr int ToolPictureCount = 17;
inline constexpr int ToolPictureSize = 16;

enum class TPictureState { Normal, Hot, Disabled };

// One tool picture, 16 x 16 on a transparent ground.
QImage ToolPicture(int index, TPictureState state);
// The three states of a tool picture as one icon.
QIcon ToolIcon(int index);
// The picture of an entry kind (TMenuItemKind), 16 x 16.
QImage KindPicture(int kind);
// The about box's face, 500 x 376.
QImage AboutPicture();

} // namespace maker
