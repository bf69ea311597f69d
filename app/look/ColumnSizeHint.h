#pragma once

#include <QSize>

class QWidget;

namespace briefing {

// What a box of wrapped texts in a page column prefers: the width its layout asks for,
// and the height its layout would have without wrapping. Qt's own answer adds the height
// the texts take at that preferred width, laying every text of the box out again at a
// width it is never given; a column asks the box for its height at the width it really
// gets instead.
QSize columnSizeHint(const QWidget& box);

} // namespace briefing
