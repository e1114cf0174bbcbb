// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace quorvane::gui {

// The upper band's left column of the main window: four option pages without tabs (the set and
// the harem, the sections to use, the main lead, the generation options) and the bar under
// them that steps through the pages and names the one shown.
class MainOptionPages : public QWidget {
    Q_OBJECT
public:
    // The controls the window reads and sets; the pages own them.
    struct Controls {
        QComboBox* cboSets;
        QCheckBox* chkHarem;
        QLabel* Label3; // "How Many In Scene?"
        QSpinBox* seHarem;
        QCheckBox* chkInTotal;
        QListWidget* chklbSections;
        QComboBox* cboMaleLead;
        QCheckBox* chkRandomMale;
        QCheckBox* chkGenerateSexual;
        QCheckBox* chkGenerateSexualForEach;
        QCheckBox* chkGenerateSetting;
        QCheckBox* chkUseTableColors;
        QCheckBox* chkUseItemColors;
    };

    explicit MainOptionPages(QWidget* parent = nullptr);

    const Controls& Options() const { return controls_; }
    static constexpr int kPageCount = 4;
    int PageIndex() const;
    // Brings page index to the front and names it in the bar.
    void ShowPage(int index);
    // True while the set list reports a set picked from its open list.
    bool SetPickedFromList() const;
    // The main lead page's caption: the set's own, or the built-in one when caption is empty.
    void SetLeadPageCaption(const QString& caption);
    // Tick All and Untick All under the section list. Made after the rest of the window, so
    // Tab reaches them last.
    void AddTickButtons();

signals:
    void BackClicked();
    void NextClicked();
    void TickAllClicked();
    void UntickAllClicked();

private:
    void BuildHaremPage();
    void BuildSectionsPage();
    void BuildMainLeadPage();
    void BuildOptionsPage();
    QLayout* BuildPageNavigation();

    Controls controls_{};
    QStackedWidget* pcProjectWizard;
    QWidget* tsHarem;
    QWidget* tsToUse;
    QWidget* tsMaleLead;
    QWidget* tsOptions;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5;
    QGroupBox* GroupBox1;
    QPushButton* BitBtn1; // Back
    QPushButton* BitBtn2; // Next
    QLabel* lblPage;
    QPushButton* btnTickAll = nullptr;
    QPushButton* btnUntickAll = nullptr;
};

} // namespace quorvane::gui
