#pragma once

#include "core/quickroll/QuickRollSet.h"

#include <cstddef>
#include <wx/frame.h>
#include <wx/scrolwin.h>

class QuickRollText;
class wxMenu;
class wxMenuItem;

// A small window that keeps a set of rolls at hand and rolls all of them with
// one click of its button; the results show below it. Every command sits in
// one popup menu on the button and the results; the rolls come from the main
// window, from drops of roll texts and from QuickRoll files. The window
// reads its controls, calls the core (QuickRollSet, QuickRollResults,
// QuickRollFile) and writes its controls back. Its code is split into
// QuickRollWindow.cpp (construction, display, popup menu, rolling, clipboard,
// Close and Quit), QuickRollWindowCommands.cpp (the commands that change the
// rolls) and QuickRollWindowFile.cpp (saving and opening files).
class QuickRollWindow : public wxFrame
{
public:
    enum Id
    {
        ID_ROLL = 100,
        ID_SAVE = 195,
        ID_OPEN = 196,
        ID_SUM_ROLLS = 197,
        ID_ADD_ROLL = 199,
        // 200 + 6 × position + command: the per-roll commands of the first
        // 100 rolls...
        ID_ROLL_COMMANDS = 200,
        ID_ROLL_COMMANDS_LAST = 799,
        // ...and the same scheme from here for the rolls after them, above
        // the toolkit's own identifiers.
        ID_MORE_ROLL_COMMANDS = 10000,
    };
    // The per-roll commands, in the order of their identifiers.
    enum RollCommand
    {
        REMOVE_ROLL,
        RENAME_ROLL,
        CHANGE_ROLL,
        INCREASE_ROLLS,
        DECREASE_ROLLS,
        SET_ROLLS,
        ROLL_COMMANDS
    };
    static constexpr size_t kFirstRollsPositions = 100;

    // The menu identifier of a roll's command, and the other way round.
    static int RollCommandId(size_t position, RollCommand command);
    static bool ReadRollCommandId(int id, size_t& position, RollCommand& command);

    // Holds roll once, unnamed. The window is not shown.
    QuickRollWindow(const DiceRoll& roll, const wxPoint& pos, const wxSize& size);
    ~QuickRollWindow() override;

    // Adds a roll text with its repeat prefix ("3 of 4d6 drop low 1"); false
    // when it holds no roll.
    bool AddRollText(const wxString& text);
    // Brings the button, title, result area and popup menu up to date.
    void UpdateDisplay();
    wxString GetSummary() const;

    // False when the file could not be written.
    bool SaveFile(const wxString& path) const;
    void LoadFile(const wxString& path);

    const QuickRollSet& GetRolls() const { return rolls; }
    bool IsSummingRolls() const { return sumRolls; }
    wxMenu* GetPopupMenu() const { return popupMenu; }
    // The results of the last click as they show.
    wxString GetResults() const;
    // The scrolled area the results show in.
    wxScrolledWindow* GetResultArea() const { return resultArea; }
    // The button's whole label, which it shows shortened when it is wider
    // than the button.
    const wxString& GetButtonLabel() const { return buttonLabel; }

private:
    void CreateControls();
    void BuildPopupMenu();
    void ShowResults(const wxString& results);
    void SetButtonLabel(const wxString& label);
    void ShowButtonLabel();
    void FitResults(bool mayGrow);
    int ResultsHeight(int width) const;
    wxSize ClientRoom() const;
    void KeepOnScreen();

    void RemoveRoll(size_t position);
    void RenameRoll(size_t position);
    void ChangeRoll(size_t position);
    void AdjustTimes(size_t position, int step);
    void SetTimes(size_t position);

    void OnRoll(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnAddRoll(wxCommandEvent& event);
    void OnSumRolls(wxCommandEvent& event);
    void OnRollCommand(wxCommandEvent& event);

    QuickRollText* resultText = nullptr;
    wxScrolledWindow* resultArea = nullptr;
    wxString buttonLabel;
    // What the button needs beside its label's text.
    int buttonPadding = 6;
    wxMenu* popupMenu = nullptr;
    wxMenuItem* sumRollsItem = nullptr;
    QuickRollSet rolls;
    bool sumRolls = false;

    wxDECLARE_EVENT_TABLE();
};

// The Open Roll Window command of the main window and of QuickRoll windows:
// asks for a QuickRoll file and opens it in a new window.
void OpenQuickRollFile(wxWindow* parent);

// Opens the QuickRoll file at path in a new window and shows it: the last
// step of Open Roll Window, and what the program does with each file named
// on its command line. A file that cannot be read opens an empty window.
QuickRollWindow* OpenQuickRollWindow(const wxString& path);
