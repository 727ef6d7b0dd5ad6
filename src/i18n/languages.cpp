/*
 * Reads the language file into the main form's List1 (the language names) and List2 (the entries
 * of the selected language), mirrors the names in the langue menu array, remembers the picked
 * language in the registry under LanguageValue, and applies the catalog's texts to the form's
 * controls. buildLanguageMenu reads the stored name through a registry whose key path the settings
 * load left set, and ticks the matching menu entry. langue_Click stores a new choice, selects it
 * in List1 and reapplies the texts. m_chosen keeps the stored name that matched a menu entry, for
 * selectChosenLanguage.
 */
#include "i18n/languages.h"

#include "i18n/language_file.h"
#include "platform/failure.h"
#include "settings/settings_store.h"
#include "shell/form1.h"

namespace skarpo::i18n {

namespace {

// The registry value holding the chosen language's caption, and the only menu caption used when
// List1 holds no names.
constexpr char LanguageValue[] = "Langu";
constexpr char NoFileLanguage[] = "Français";

} // namespace

Languages::Languages(shell::Form1& form, Catalog& catalog, platform::Registry& sReg,
                     const platform::FileSystem& files, platform::MessageBoxes& messages, std::string programFolder)
    : m_form(form), m_catalog(catalog), m_reg(sReg), m_files(files), m_messages(messages),
      m_programFolder(std::move(programFolder)) {}

void Languages::lecture() {
    // Cleared first, so when the file cannot be read List1 stays empty, which buildLanguageMenu
    // and languageMenuRecovery treat as having no language file.
    m_form.List1.clear();
    const auto text = readLanguageFile(m_files, m_programFolder);
    if (!text)
        return;
    for (const std::string& name : languageNames(*text))
        m_form.List1.addItem(name);
    // The first name is selected only when it is non-empty.
    if (m_form.List1.listCount() > 0 && !m_form.List1.list(0).empty())
        m_form.List1.select(0);
}

void Languages::valeur() {
    m_form.List2.clear();
    const int i = m_form.List1.listIndex();
    // A listIndex of -1 means no name is selected, which leaves List2 empty.
    if (i < 0)
        return;
    // The file is read afresh at each load: edits to a language show at its next pick.
    const auto text = readLanguageFile(m_files, m_programFolder);
    if (!text)
        return;
    // The selected section ends where the next name in List1 begins; with names A, B and C and
    // index 1, next is "C", while for the last name next stays unset.
    std::optional<std::string_view> next;
    if (i + 1 < m_form.List1.listCount())
        next = m_form.List1.list(i + 1);
    for (const std::string& entry : sectionEntries(*text, m_form.List1.list(i), next))
        m_form.List2.addItem(entry);
}

// Creates any missing menu entry for each List1 name and sets every caption; the second loop then
// unchecks all entries, including any beyond List1's count left from an earlier build.
void Languages::captionsFromList() {
    for (int i = 0; i < m_form.List1.listCount(); ++i) {
        if (!m_form.langue.exists(i))
            m_form.langue.load(i, m_form.List1.list(i));
        m_form.langue[i].setCaption(m_form.List1.list(i));
    }
    for (int i = 0; i < m_form.langue.count(); ++i)
        m_form.langue[i].setChecked(false);
}

void Languages::tickStored(const std::string& stored) {
    // Entry 0 carries the tick unless an entry's caption equals the stored name exactly.
    for (int i = 0; i < m_form.langue.count(); ++i) {
        // With the stored name equal to entry 2's caption, entries 0 and 1 fail the test and tick
        // entry 0, then entry 2 matches, entry 0 is unticked and entry 2 ticked; when nothing
        // matches, m_chosen keeps its old value.
        if (m_form.langue[i].caption() == stored) {
            m_chosen = stored;
            m_form.langue[0].setChecked(false);
            m_form.langue[i].setChecked(true);
            return;
        }
        m_form.langue[0].setChecked(true);
    }
}

void Languages::buildLanguageMenu() {
    // langue[0] is used even with an empty List1, so entry 0 must exist already.
    if (m_form.List1.listCount() == 0) {
        m_form.langue[0].setCaption(NoFileLanguage);
        m_form.langue[0].setChecked(true);
        return;
    }
    captionsFromList();
    // The key path is still the settings key, left there by loading the settings.
    tickStored(m_reg.readValue(LanguageValue));
}

void Languages::selectNamesEqualTo(const std::string& name) {
    // Every equal name gets selected in turn; when none is equal the selection does not change.
    for (int i = 0; i < m_form.List1.listCount(); ++i)
        if (m_form.List1.list(i) == name)
            m_form.List1.select(i);
}

void Languages::selectChosenLanguage() {
    selectNamesEqualTo(m_chosen);
}

void Languages::langue_Click(int index) {
    // The ticks are cleared before the clicked entry is ticked, so exactly one entry carries a
    // tick afterwards.
    for (int i = 0; i < m_form.langue.count(); ++i)
        m_form.langue[i].setChecked(false);
    m_form.langue[index].setChecked(true);
    const std::string caption = m_form.langue[index].caption();
    try {
        // The key path is set before writing because the registry object writes under whatever
        // path is current.
        m_reg.setKeyPath(settings::SettingsStore::SettingsKey);
        m_reg.writeValue(LanguageValue, caption);
    } catch (const Failure&) {
        // The language changes all the same; it is just not remembered.
    }
    // List1 is synced to the pick and the texts are reapplied, even when storing the name failed.
    selectNamesEqualTo(caption);
    langues();
}

// Does what buildLanguageMenu does but swallows every Failure; a failed read leaves stored empty
// and tickStored still runs.
void Languages::languageMenuRecovery() {
    try {
        if (m_form.List1.listCount() == 0) {
            m_form.langue[0].setCaption(NoFileLanguage);
            m_form.langue[0].setChecked(true);
            return;
        }
        captionsFromList();
        std::string stored;
        try {
            stored = m_reg.readValue(LanguageValue);
        } catch (const Failure&) {
        }
        tickStored(stored);
    } catch (const Failure&) {
    }
}

std::vector<Catalog::Target> Languages::targets() {
    shell::Form1& f = m_form;
    // Three writer makers: caption sets one control's caption, both gives two menu items the same
    // caption, and tip sets a button's tooltip.
    auto caption = [](auto& control) { return [&control](const std::string& t) { control.setCaption(t); }; };
    auto both = [](platform::MenuItem& a, platform::MenuItem& b) {
        return [&a, &b](const std::string& t) {
            a.setCaption(t);
            b.setCaption(t);
        };
    };
    auto tip = [](platform::CommandButton& b) { return [&b](const std::string& t) { b.setToolTip(t); }; };
    return {
        {code("C100"), caption(f.Check1)},
        {code("C101"), caption(f.Check2)},
        {code("C102"), caption(f.Check4)},
        {code("C103"), caption(f.Check3)},
        {code("C104"), caption(f.Frame1)},
        {code("C105"), caption(f.Label5)},
        {code("C106"), caption(f.Option1)},
        {code("C107"), caption(f.Label2)},
        {code("C108"), caption(f.Label4)},
        {code("C109"), caption(f.Option2)},
        {code("C110"), caption(f.Label1)},
        {code("C111"), caption(f.Label6)},
        {code("C112"), caption(f.action)},
        {code("C113"), caption(f.language)},
        {code("C114"), caption(f.apropos)},
        {code("C117"), both(f.connect, f.conec)},
        {code("C118"), both(f.deconnect, f.deconec)},
        {code("C119"), both(f.quitter, f.quit)},
        {code("C120"), both(f.aide, f.help)},
        {code("C121"), both(f.ap, f.ap1)},
        {code("C122"), tip(f.Command1)},
        {code("C123"), tip(f.Command2)},
        {code("C124"), tip(f.Command3)},
        {code("C135"), caption(f.ouvrir)},
        // Panel 1 follows the inactive switch as it stands when each entry is tested.
        {[&f] { return std::string(f.Check4.value() != 0 ? "C116" : "C115"); },
         [&f](const std::string& t) { f.StatusBar1.setPanelText(1, t); }},
    };
}

// On any Failure from the catalog, an error box is shown, the main form is closed and false is
// returned; otherwise true.
bool Languages::applyTexts(const std::vector<Catalog::Target>& targets) {
    try {
        m_catalog.applyTexts(targets);
        return true;
    } catch (const Failure&) {
        m_messages.show("Erreur dans le fichier de langages", "Skarpo", platform::MbOkOnly);
        m_form.close();
        return false;
    }
}

bool Languages::langues() {
    // The targets are rebuilt on every call, so panel 1's code is chosen from Check4's value at
    // the moment of this call.
    return applyTexts(targets());
}

} // namespace skarpo::i18n
