#pragma once

#include "core/dice/DiceRoll.h"
#include "core/dice/RollExpression.h"
#include "core/mainwindow/RollFields.h"
#include "core/mainwindow/RollInUse.h"
#include "core/dice/CustomDice.h"
#include "support/Count.h"
#include "support/RefPtr.h"

#include <memory>

#include <cstdint>
#include <wx/frame.h>
#include <wx/log.h>

class ResultsList;
class StaticTextDragSource;
class wxGenericValidator;
class wxListBox;
class SavedRolls;
class VirtualTextList;
class wxPanel;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;

// The main window: the user composes a roll ("z of xdy+/-q"), rolls it,
// reads the results, keeps rolls and picks dice types. The window reads its
// controls into bound fields, hands the work to the core and writes back.
// Its code is split by concern: DicerWindowLayout.cpp (construction, menus,
// Close/Quit), DicerWindowRolling.cpp (the roll and its results),
// DicerWindowSavedRolls.cpp (saved rolls and dice types),
// DicerWindowCommands.cpp (About and the other windows),
// DicerWindowCustomDice.cpp (creating, editing and deleting custom dice),
// DicerWindowQuickRoll.cpp (New QuickRoll and Open QuickRoll),
// DicerWindowProbability.cpp (the Probability command),
// DicerWindowDistribution.cpp (the Distribution command),
// DicerWindowTypedRoll.cpp (the typed roll box).
class DicerWindow : public wxFrame
{
public:
    // Control and menu identifiers of the main window.
    enum Id
    {
        ID_QUIT = 6999,
        ID_ABOUT = 7000,
        ID_ROLL = 7001,
        ID_ADD = 7002,
        ID_REMOVE = 7003,
        ID_PROBABILITY = 7004,
        ID_CREATE_CUSTOM = 7005,
        ID_EDIT_CUSTOM = 7006,
        ID_DELETE_CUSTOM = 7007,
        ID_RESULTS = 7009,
        ID_RESULT_TEXT = 7010,
        ID_SAVED_ROLLS = 7011,
        ID_DICE = 7012,
        ID_SIDES = 7013,
        ID_ROLLS = 7014,
        ID_MODIFIER = 7015,
        ID_MODIFIER_LABEL = 7016,
        ID_ROLL_LABEL = 7017,
        ID_DROP_COUNT = 7018,
        ID_DROP_CHECK = 7019,
        ID_DROP_LOW = 7020,
        ID_DROP_HIGH = 7021,
        ID_SORT = 7022,
        ID_REVERSED = 7023,
        ID_NEW_QUICKROLL = 7024,
        ID_OPEN_QUICKROLL = 7025,
        ID_SUM = 7026,
        // Beyond the range the window's first commands took.
        ID_DISTRIBUTION = 7030,
        ID_RESTORE_STANDARD = 7031,
        ID_TYPED_ROLL = 7032,
    };

    DicerWindow(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~DicerWindow() override;

    // Brings the roll in use up to date (the fields' roll from the controls
    // first, when transfer and the fields are in use); writes its number of
    // rolls. Throws "Cannot find dice type".
    void BuildRoll(Count& rolls, bool transfer);
    void RefreshRoll(bool transfer);
    void UpdateControlStates();
    void ResortResults();

    void LoadSavedRolls();
    // Writes the saved-rolls list to "rolls"; an empty list leaves the file
    // as it was unless `evenEmpty` (the user removed the last entry).
    void SaveSavedRolls(bool evenEmpty = false);
    void SaveCustomDice();
    void RefreshDiceTypes();

    // Opens a window with the distribution of the roll's total. False when
    // the roll has no dice to count (count or sides not positive), with
    // nothing shown; true otherwise, also when the user cancelled or the
    // table was too large (which a message says).
    bool ShowProbability();

    // The fields' own roll.
    const DiceRoll& GetRoll() const { return rollInUse.FieldsRoll(); }
    // The roll that Roll, Add, Probability, Distribution and New QuickRoll
    // take: the fields' roll, or a typed roll the fields cannot show.
    const RollInUse& GetRollInUse() const { return rollInUse; }
    const wxString& GetRollLabel() const { return rollLabel; }

private:
    struct Controls;
    void CreateMenus();
    Controls CreateControls();
    void ArrangeControls(const Controls& controls);
    void AddToolTips(const Controls& controls);
    void EnableControl(int id, bool enable);
    enum class RollKind { Ordinary, CustomNumeric, Text };
    static RollKind RollKindOf(const DiceRoll& roll);
    void UncheckBox(int id, bool& field);

    void OnQuit(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnNewQuickRoll(wxCommandEvent& event);
    void OnOpenQuickRoll(wxCommandEvent& event);
    void OnRoll(wxCommandEvent& event);
    void OnProbability(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnResultSel(wxCommandEvent& event);
    void OnSaveBoxSel(wxCommandEvent& event);
    void OnDice(wxCommandEvent& event);
    void OnDiceSpin(wxSpinEvent& event);
    void OnSidesBoxSel(wxCommandEvent& event);
    void OnRolls(wxCommandEvent& event);
    void OnMod(wxCommandEvent& event);
    void OnDropChange(wxCommandEvent& event);
    void OnDropCheck(wxCommandEvent& event);
    void OnSort(wxCommandEvent& event);
    void OnReversed(wxCommandEvent& event);
    void OnCreateCustomDice(wxCommandEvent& event);
    void OnEditCustomDice(wxCommandEvent& event);
    void OnDeleteCustomDice(wxCommandEvent& event);
    void OnRestoreStandardDice(wxCommandEvent& event);
    void OnDistribution(wxCommandEvent& event);
    void OnTypedRoll(wxCommandEvent& event);
    // Writes the roll in use's fields into the controls, then shows it.
    void ShowFields();
    // Shows the roll in use: its label, the saved-rolls highlight, the
    // controls' states and its text in the typed roll box.
    void ShowRollInUse();
    // After the custom dice changed: the roll in use is read again.
    void RefreshRollAfterDiceChange();
    // Rolls `rolls` times into the results list and the sum.
    void RollIntoResults(const RollExpression& expression, Count rolls);
    // Chooses fields.sidesText in the dice-type list, or nothing.
    void SelectDiceType();
    // The registered die chosen in the dice-type list, or empty.
    RefPtr<CustomDice> ChosenRegisteredDie() const;

    wxListBox* sidesBox = nullptr;
    ResultsList* resultsBox = nullptr;
    VirtualTextList* saveBox = nullptr;
    std::shared_ptr<SavedRolls> savedRolls;
    // sidesText, diceCount, modText, rollsText, dropText and the drop
    // choices, bound to their controls (diceCount is read from diceSpin).
    RollFields fields;
    // The roll in use, of which the controls show the fields and the label.
    RollInUse rollInUse;
    wxString rollLabel;
    // The saved entry the roll in use was chosen from (or added as), while
    // rollInUse.ShowsSavedChoice().
    long chosenSaved = wxNOT_FOUND;
    wxGenericValidator* labelValidator = nullptr;
    StaticTextDragSource* rollLabelCtrl = nullptr;
    wxSpinCtrl* diceSpin = nullptr;
    wxTextCtrl* typedBox = nullptr;
    bool sortResults = false;
    bool sortReversed = false;
    wxPanel* panel = nullptr;
    wxLogStderr logTarget;
    wxLog* oldLogTarget = nullptr;
    bool handlersEnabled = true;
    bool saveBoxBusy = false;
    // "rolls" was refused when read (too large): it is set aside, not
    // written over, before the list is first written.
    bool setAsideSavedRolls = false;
    bool constructed = false;
    // The kind of roll the controls were last set up for, and whether the
    // fields were in use then (UpdateControlStates).
    RollKind shownKind = RollKind::Ordinary;
    bool shownInUse = true;

    wxDECLARE_EVENT_TABLE();
};
