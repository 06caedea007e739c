#pragma once
// The main window: a small toolbar window at the top of the screen that owns the program's
// company connection.

#include <QMainWindow>

#include "core/SharedRoutines.h"

class TfrmBS1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmBS1(QWidget* parent = nullptr);

    static long double RoundIt(long double work) { return core::RoundIt(work); }
};
