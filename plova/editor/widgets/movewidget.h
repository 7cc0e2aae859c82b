#pragma once

#include "editor/widgets/basecontentwidget.h"

#include <QList>
#include <QPair>
#include <QStringList>

class CmbItem;

// The parameter editor of the nine motion instructions, built from the instruction's template:
// target points (by name, with optional offsets), speed and zone starting at v1000 and z50,
// tool and work object; the default work object "wobj0" is not written. Targets named after
// no existing point are stored from the robot's position, and fresh names are proposed for
// the next statement, once the statement has been placed in the program.
class PLOVA_EXPORT MoveWidget : public BaseContentWidget
{
    Q_OBJECT
public:
    MoveWidget(KNDefines::InstructionType type, QWidget *parent = nullptr);

    void setValue(const QString &statement) override;
    // Builds the statement without changing anything: points to store and names to propose
    // wait until the builder reports the statement placed.
    QString value() const override;
    bool check() override;
    void refresh() override;

private:
    enum Kind { Other, Robtarget, Jointtarget };
    struct Pending
    {
        QString statement;
        QString tool;
        QString wobj;
        QList<QPair<QString, bool>> points; // name, joint
        QStringList proposals;              // per item; empty for items without one
    };

    void statementPlaced(const QString &statement);
    QString targetName(int i) const;
    bool isNewTarget(int i) const;

    KNDefines::InstructionType m_type;
    QStringList m_fields;
    QList<Kind> m_kinds;
    QList<BaseContentWidget *> m_items;
    CmbItem *m_tool = nullptr;
    CmbItem *m_wobj = nullptr;
    mutable Pending m_pending;
};
