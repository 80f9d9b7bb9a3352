#pragma once
// Small helpers the station's windows build their controls with: a control
// carries the name the operator's manual and the tests know it by, and the
// door windows write in Tahoma.

#include <QFont>
#include <QRect>
#include <QString>

namespace gw {

inline QFont Tahoma(int punkte, bool fett = false) {
    QFont f(QStringLiteral("Tahoma"), punkte);
    f.setBold(fett);
    return f;
}

template <class W>
W* Benannt(W* w, const char* name) {
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

template <class W>
W* Benannt(W* w, const char* name, QRect ort) {
    Benannt(w, name)->setGeometry(ort);
    return w;
}

} // namespace gw
