#pragma once

#include <QCheckBox>
#include <QTest>

namespace quibbet::test {

// A click on a switch's box: a check box only takes clicks on its box and
// label, not on the empty width a form layout stretches it to.
inline void clickSwitch(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace quibbet::test
