#pragma once

#include <QLineEdit>
#include <QMetaObject>

namespace RefusedText {

// A box whose typed text was refused takes the focus back once the message
// about it is closed, so that the user corrects the text where it stands. The
// box still holds the text (it is modified) unless the user dropped it.
inline void returnFocus(QLineEdit* box)
{
    QMetaObject::invokeMethod(
        box,
        [box] {
            if (box->isVisible() && box->isModified())
                box->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

} // namespace RefusedText
