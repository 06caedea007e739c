# The Qt and standard headers nearly every file uses, precompiled once. Kept short on
# purpose: a precompiled header of whole Qt modules is hundreds of megabytes, and loading it
# costs every file more than it saves.
set(ZUVO_PCH_HEADERS
  <QString> <QStringList> <QVariant> <QDate> <QDateTime> <QObject> <QWidget> <QDialog>
  <QAction> <QLabel> <QLineEdit> <QPushButton> <QComboBox> <QTableView> <QVBoxLayout>
  <string> <vector> <memory> <functional> <map> <optional>)
