/*
 * Declares the WaitSyncTask editor: the BaseContentWidget overrides for loading, building,
 * checking and refreshing, slots for the time-out box and both plus buttons, and the four inputs
 * its statement is read from.
 */
#pragma once

#include "editor/widgets/basecontentwidget.h"

class QCheckBox;
class QComboBox;

namespace senk {
class DoubleSpin;
}

// The editor of WaitSyncTask: the synchronisation point, the task list and an optional
// time-out.
class PLOVA_EXPORT WaitSyncTaskWidget : public BaseContentWidget
{
    Q_OBJECT
public:
    explicit WaitSyncTaskWidget(QWidget *parent = nullptr);

    void setValue(const QString &statement) override;
    QString value() const override;
    bool check() override;
    void refresh() override;

public slots:
    void on_chkTimeout_clicked();
    void on_btnSync_clicked();
    void on_btnTask_clicked();

private:
    // Names of the builder's variables of one type; empty outside a builder.
    QStringList names(const char *type) const;

    QComboBox *m_cmbSyncid;
    QComboBox *m_cmbTasks;
    QCheckBox *m_chkTimeout;
    senk::DoubleSpin *m_dspinTimeout;
};
