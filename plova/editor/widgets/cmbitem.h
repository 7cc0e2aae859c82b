#pragma once

#include "editor/widgets/valueitem.h"

class QComboBox;
class QPushButton;

// A choice from a list ("cmb"). The first argument part is the list kind: tasks ("TASK..."),
// IO signals ("IO..._DO" and the like), sockets, TRAP routines, routines ("FUNC..."), a data
// type's variables, or a literal list joined by "/" ("on/off"). A second part "true" adds a
// "+" button that asks for a new variable of the kind.
class PLOVA_EXPORT CmbItem : public ValueItem
{
    Q_OBJECT
public:
    CmbItem(const QString &label, const QString &args, bool horizontal,
            QWidget *parent = nullptr);

    void setKind(const QString &kind);
    QString kind() const { return m_kind; }
    void setEditable(bool editable, const QString &patternKey);
    // The drop-down list, for editors that fill or follow it themselves.
    QComboBox *comboBox() const { return m_list; }
    // 1 DI, 2 DO, 3 GI, 4 GO, 5 AI, 6 AO by what the text contains; -1 none.
    static int ioType(const QString &text);

    void setValue(const QString &text) override;
    QString value() const override;
    bool check() override;
    void refresh() override;

public slots:
    void NewVar();

private:
    QStringList entries(bool *fromSource) const;

    QComboBox *m_list;
    QPushButton *m_btnNew = nullptr;
    QString m_kind;
};
