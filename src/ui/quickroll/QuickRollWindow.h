#pragma once

#include "core/quickroll/QuickRollDocument.h"
#include "core/quickroll/QuickRollSet.h"

#include <array>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>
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
        // 100 rolls. The commands of later rolls, and every roll's submenu
        // item, take identifiers the toolkit hands out (RollMenuIds).
        ID_ROLL_COMMANDS = 200,
        ID_ROLL_COMMANDS_LAST = 799,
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

    // The roll at a menu identifier of a roll's command, and the command.
    bool ReadRollCommandId(int id, size_t& position, RollCommand& command) const;

    // Holds roll once, unnamed. The window is not shown.
    QuickRollWindow(const RollExpression& roll, const wxPoint& pos, const wxSize& size);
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
    // Shows rolls read from the file at path, as LoadFile does.
    void TakeFile(QuickRollSet&& fileRolls, const wxString& path);

    // Whether the rolls, their names or counts changed since the window was
    // opened or last saved; such a window asks before it closes.
    bool HasUnsavedChanges() const { return document.IsChanged(rolls); }
    // The question before closing a window with unsaved changes: Save, Don't
    // Save or Cancel. True when the window may close (saved, or the changes
    // given up); false when it stays (Cancel, or Save did not save).
    bool MayClose();
    // When a signal ends the program, no question can be asked: the changes
    // are written to a new file in folder (UnsavedQuickRolls) and the window
    // then closes without a word. Says on standard error when they could
    // not be written.
    void KeepChangesAside(const wxString& folder);
    // The file the window's rolls came from or were last saved to; empty for
    // none.
    const wxString& GetFilePath() const { return document.Path(); }

    const QuickRollSet& GetRolls() const { return rolls; }
    bool IsSummingRolls() const { return sumRolls; }
    wxMenu* GetPopupMenu() const { return popupMenu; }
    // The results of the last click as they show.
    wxString GetResults() const;
    // The same with each total written as its result line, as the results'
    // tooltip and accessible description show them; empty before a click.
    const wxString& GetDetailedResults() const { return detailedResults; }
    // The scrolled area the results show in.
    wxScrolledWindow* GetResultArea() const { return resultArea; }
    // The button's whole label, which it shows shortened when it is wider
    // than the button.
    const wxString& GetButtonLabel() const { return buttonLabel; }

private:
    void CreateControls();
    void BuildPopupMenu();
    // The identifiers of the roll's commands and, last, of its submenu item.
    // A position keeps its identifiers for the window's life, so rebuilding
    // the menu takes no new ones.
    using RollMenuIdSet = std::array<int, ROLL_COMMANDS + 1>;
    const RollMenuIdSet& RollMenuIds(size_t position);
    void ShowResults(const wxString& results, const wxString& detailed = wxString());
    // Save Roll Window: asks for a path, suggesting the window's own file,
    // and saves there. True once the rolls are saved.
    bool SaveWithDialog();
    void SetButtonLabel(const wxString& label);
    void ShowButtonLabel();
    void FitResults(bool mayGrow);
    int ResultsHeight(int width) const;
    wxSize ClientRoom() const;
    void KeepOnScreen();

    void RemoveRoll(size_t position);
    void RenameRoll(size_t position);
    void ChangeRoll(size_t position);
    // Tells the user why a typed roll was not taken.
    void ShowRefusedRoll(const wxString& text, const wxString& error, const wxString& caption);
    void AdjustTimes(size_t position, int step);
    void SetTimes(size_t position);

    void OnRoll(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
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
    std::vector<RollMenuIdSet> rollMenuIds;
    // The toolkit's identifiers among them, to the roll and command.
    std::unordered_map<int, std::pair<size_t, RollCommand>> rollCommandIds;
    QuickRollSet rolls;
    QuickRollDocument document;
    wxString detailedResults;
    bool sumRolls = false;

    wxDECLARE_EVENT_TABLE();
};

// The Open Roll Window command of the main window and of QuickRoll windows:
// asks for a QuickRoll file and opens it in a new window.
void OpenQuickRollFile(wxWindow* parent);

// Opens the QuickRoll file at path in a new window and shows it: the last
// step of Open Roll Window, and what the program does with each file named
// on its command line. A file that cannot be read as one opens no window:
// QuickRollFile::Open's refusal is thrown for the caller to show.
QuickRollWindow* OpenQuickRollWindow(const wxString& path);

// Before Quit: asks each QuickRoll window with unsaved changes, one after
// the other. False when one of them stays open, which stops the Quit.
bool MayCloseQuickRollWindows();
// A signal ends the program: each QuickRoll window with unsaved changes is
// kept in a new file in folder, without a question (KeepChangesAside).
void KeepUnsavedQuickRollWindows(const wxString& folder);
// At start: names, in one message, the files the last run kept that way.
void NameKeptQuickRollFiles(wxWindow* parent, const wxString& folder);
