#pragma once

#include "frame/plovaglobal.h"
#include "language/kndefines.h"

#include <QString>
#include <QWidget>

class BaseContentWidget;

// The container that shows one parameter editor: built by instruction type, by instruction
// group or by data type, fed and read through the container, its requests for a new variable
// and for a direct insertion relayed. A call for the type already shown keeps the editor and
// what was entered in it.
class PLOVA_EXPORT ValueWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ValueWidget(QWidget *parent = nullptr);

    void setInstruction(KNDefines::InstructionType type);
    void setGroup(KNDefines::InsGroup group);
    void setVarType(KNDefines::DataType type);
    void clear();

    void setValue(const QString &text);
    QString value() const;
    bool check(bool replacing);

    // The editor shown (null when empty) and the type it was built for (-1: none, or a group).
    BaseContentWidget *content() const { return m_content; }
    int currentId() const { return m_id; }

signals:
    void SwitchToVar(KNDefines::DataType var_type);
    void DirectInsert(QString str, int line);

public slots:
    void RefreshContent();

private:
    void place(BaseContentWidget *content, bool relayCreateVar);

    int m_id = -1;
    BaseContentWidget *m_content = nullptr;
};
