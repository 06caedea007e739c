#pragma once
// Qt's own dialogs in Indonesian: installQtTranslation (Messages.h) loads the program's
// translation of Qt's texts (translations/qt_id.ts, built in), over Qt's qtbase_id where the
// system has one; and the dates the system locale writes are set here.

namespace ui {

// Called before the application object is made (Qt reads the system locale once): the dates
// the system locale writes, as Qt's file dialogs list files, are Indonesian; numbers stay the
// system's.
void useIndonesianDates();

}  // namespace ui
