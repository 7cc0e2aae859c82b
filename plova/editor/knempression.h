#pragma once

#include "editor/kn.h"
#include "frame/plovaglobal.h"
#include "language/kndefines.h"
#include "language/knfunc.h"
#include "language/knins.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class KNScintilla;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class ValueWidget;

// The statement builder panel beside the program text. From choosers and a parameter editor it
// composes a routine skeleton or an instruction and hands it to the editor, which inserts it
// or puts it in place of the current line; the line under the editor's cursor is loaded back
// into it. It is also where the parameter editors inside it take their name lists from
// (routines, variables, points, tools, work objects, sockets) and fresh names for new points.
class PLOVA_EXPORT KNEmpression : public QWidget
{
    Q_OBJECT
public:
    explicit KNEmpression(QWidget *parent = nullptr);

    // The builder panel that holds the widget, else the first one registered; null when no
    // panel is registered. Parameter editors take their name lists from it.
    static KNEmpression *containing(QWidget *widget);

    QString module() const { return m_module; }
    // The text editor page around the panel; null when it sits in none.
    KNScintilla *editor() const;

    // Name lists of the analysed program and the project records (see the algorithms in the
    // source); the analysis tree is read only through the analyser's locked readers.
    QStringList funcNames(const QString &func_type) const;
    QStringList insNames(const QString &ins_key) const;
    QStringList varNames(const QString &type_name) const;
    QString newVarName(const QString &type_name, const QString &start,
                       const QStringList &taken) const;

    // Builds the routine or the instruction of the page shown and emits it; replace tells
    // the editor to put it in place of the current line.
    void buildEmpression(bool replace);

    // Gives the panel and everything in it (the choosers' pop-ups too) the style sheet. A panel
    // never shown yet keeps it for its first show: restyling its hundred-odd widgets is a good
    // part of the editor's look, and the panel stays closed until the operator opens it.
    void setLook(const QString &sheet);
    void setVisible(bool visible) override;

signals:
    void empressionBuilded(QString line_str, bool replace, KN::EmpressionType type);
    void statementAdded(QString statement, int line);
    // After empressionBuilded, when the editor placed the text (always without an editor
    // page): the parameter editor may now store what the statement names.
    void empressionPlaced(QString line_str);

public slots:
    // The module open in the editor (its base name); the parameter editor reloads its lists.
    void setModule(const QString &module);
    // Loads the line under the editor's cursor: a routine header into the routine page, an
    // instruction into the instruction page. Only while the panel is shown.
    void analyseStatement(QString statement);
    void refreshInsGroups();
    void refreshInsTypes();
    void refreshInsType(QString ins_type);
    void showInsValue();
    void changeToVarPage(KNDefines::DataType var_type);

private:
    bool placed() const;
    void setupUi();
    void connectUi();
    void fillGroupsOnce();
    QStringList moduleNames() const;
    QStringList childNames(const QString &module, const QString &path) const;
    const QSet<QString> &takenNames(const QString &type_name) const;

    QPushButton *m_btnFunc;
    QPushButton *m_btnIns;
    QStackedWidget *m_stkWgtMain;
    QWidget *m_pgFunc;
    QWidget *m_pgIns;
    QComboBox *m_cmbFuncScope;
    QComboBox *m_cmbFuncType;
    QLineEdit *m_edtFuncName;
    QComboBox *m_cmbInsGroup;
    QLabel *m_lblInsType;
    QComboBox *m_cmbInsType;
    QPushButton *m_btnInsInfo;
    QStackedWidget *m_stkWgtIns;
    QWidget *m_pgInsInfo;
    QLabel *m_lblInsInfo;
    QWidget *m_pgInsValue;
    ValueWidget *m_wgtInsValue;
    QPushButton *m_btnInsert;
    QPushButton *m_btnReplace;

    QString m_module;
    KNFunc m_func;
    KNIns m_ins;
    // The names of one type that newVarName avoids, read again only when the analysis tree,
    // the project or the module has changed since.
    struct TakenNames {
        QString type;
        QString module;
        quint64 analysis = 0;
        quint64 project = 0;
        bool read = false;
        QSet<QString> names;
    };
    mutable TakenNames m_takenNames;
    bool m_everShown = false;
    bool m_lookWaits = false;
    bool m_groupsFilled = false;
    QString m_look;
};
