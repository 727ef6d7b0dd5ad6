/*
 * Defines the program's French texts as one table of code and text pairs, grouped by where they
 * are shown, plus a lookup that scans the table for one code. Catalog::text falls back to this
 * lookup for any code the current language does not give. A text missing here therefore shows as
 * empty in every language that lacks it too. The pairs are string views over literals, so they
 * last as long as the program.
 */
#include "core/i18n/builtin_texts.h"

#include <algorithm>

namespace skarpo::core::i18n {

// The element count is part of the type both here and in the header's declaration, so adding or
// removing a pair means changing 68 in both places; as the count stands, the table holds exactly
// the pairs listed. Codes are a 'C' and three digits, the four characters that Catalog keeps of a
// language file's entry. A longer code here could be found by builtInText but never overridden by
// a language. The numbers skip C142, so it has no built-in text and builtInText gives the empty
// text for it.
const std::array<BuiltInText, 68> BuiltInTexts = {{
    // Main window, status bar and messages.
    {"C100", "Démarrage à l'ouverture de session"},
    {"C101", "Démarrage en zone de notification"},
    {"C102", "Fermeture inactive"},
    {"C103", "Prévenir l'arrêt de la connection"},
    {"C104", "Paramètres"},
    {"C105", "min. avant"},
    {"C106", "Fermeture à heure fixe"},
    {"C107", "Ferme à :"},
    {"C108", "dans :"},
    {"C109", "Fermeture à durée déterminée"},
    {"C110", "Ferme dans :"},
    {"C111", "à :"},
    {"C112", "Actions"},
    {"C113", "Langue"},
    {"C114", "A Propos"},
    {"C115", "Actif"},
    {"C116", "Inactif"},
    {"C117", "Connection immédiate"},
    {"C118", "Deconnection immédiate"},
    {"C119", "Quitter"},
    {"C120", "Aide"},
    {"C121", "A propos"},
    {"C122", "Enregistrer vos nouveaux paramètres"},
    {"C123", "Enregistrer les paramètres par défaut"},
    {"C124", "Masquer dans la zone de notification"},
    {"C125", "Connecté"},
    {"C126", "Déconnecté"},
    {"C127", "Voulez vous enregistrer vos paramètres ?"},
    {"C128", "Enregistrer les paramètres"},
    {"C129", "Voulez vous supprimer vos paramètres ?"},
    {"C130", "Supprimer les paramètres"},
    {"C131", "Voulez vous vraiment quitter ?"},
    {"C132", "Quitter Skarpo"},
    {"C133", "La connection Internet se coupera dans "},
    {"C134", " minutes"},
    {"C135", "Ouvrir"},
    // Help window.
    {"C136", "Pour utiliser Skarpo vous devez tout d'abord entrer vos paramètres de deconnection et autres "
             "paramètres de fonctionnement du logiciel."},
    {"C137", "Paramètres généraux"},
    {"C138",
     "- Démarrage à l'ouverture de session vous permet de démarrer le logiciel automatiquement sans vous "
     "en soucier."},
    {"C139",
     "- Démarrage en zone de notification : au démarrage le logiciel ne sera visible que par une icône dans "
     "la zone de notification."},
    {"C140", "- Fermeture inactive annule tout arrêt de connection en effet Skarpo n'aura aucun effet."},
    {"C141",
     "- Prevenir l'arrêt de la connection :  permet de vous signaler le temps restant de connection que "
     "vous aurez choisi dans le menu déroulant à droite.( 1 à 10 min)"},
    {"C143", "- Choisissez cette option si vous desirez arrêter la connection Internet toujours à une heure "
             "précise corespondant peut-être à une option tarifaire de votre abonnement téléphonique."},
    {"C144",
     "Choisissez simplement l'heure de fin de connection dans le selecteur d'heure. Vous verrez alors à "
     "droite du selecteur le temps restant de votre connection."},
    {"C145", "Paramètres de fermeture"},
    {"C146",
     "- Choisissez cette option si vous voulez vous imposer un temps de connection par jour. En effet il "
     "vous suffit de choisir le temps de connection que vous désirez dans le menu déroulant et la "
     "connection se coupera exactement aprés le temps choisi à partir du début de la connection."},
    {"C147", "Vous verrez à la droite du menu déroulant l'heure à laquelle votre connection se coupera."},
    {"C148", "Boutons"},
    {"C149", "Vous permet d'enregistrer tous vos paramètres. A chaque démarrage de Skarpo vos paramètres "
             "personnels aparaîtront."},
    {"C150", "Ce bouton vous permet de supprimer vos paramètres personnels, et de sélectionner à nouveau les "
             "paramètres par défaut, c'est à dire, les paramètres actifs, lors de la première utilisation du "
             "logiciel."},
    {"C151", "Ce bouton vous fera disparaître la fenêtre principale du logiciel, et laissera seule son icône "
             "visible dans la zone de notification."},
    {"C152", "Fermer"},
    // Failures the user must know about; the file's path follows each text on a line of its own.
    {"C153", "Vos paramètres n'ont pas pu être enregistrés dans ce fichier :"},
    {"C154", "Les paramètres par défaut n'ont pas pu être enregistrés dans ce fichier :"},
    {"C155",
     "Le fichier des paramètres ne peut pas être lu ou complété. Skarpo démarre avec les paramètres par "
     "défaut pour ceux qu'il n'a pas pu lire et ne modifie pas ce fichier :"},
    {"C156",
     "La langue choisie ne sera pas retenue au prochain démarrage car elle n'a pas pu être enregistrée "
     "dans ce fichier :"},
    // The duration list's entries; the stored setting keeps these French texts whatever the language.
    {"C157", "30 minutes"},
    {"C158", "45 minutes"},
    {"C159", "1 heure"},
    {"C160", "1 heure 30"},
    {"C161", "2 heures"},
    {"C162", "2 heures 30"},
    {"C163", "3 heures"},
    {"C164", "4 heures"},
    // The warning's notice and the icon's pop-up menu.
    {"C165", "Déconnecter maintenant"},
    {"C166", "Reporter de 10 minutes"},
    {"C167", "Reporter la fermeture de 10 minutes"},
    {"C168", "Fermeture de la connection reportée à "},
}};

// The lookup is a linear scan over the 68 pairs that compares whole codes exactly and
// case-sensitively, so 'c100' or 'C100 ' finds nothing. The first pair with the code wins, which
// matters only if a code is listed twice.
std::string builtInText(std::string_view code) {
    const auto it = std::find_if(BuiltInTexts.begin(), BuiltInTexts.end(),
                                 [code](const BuiltInText& t) { return t.code == code; });
    // The text is copied out of the static table into a new string. An unknown code gives an empty
    // string rather than a failure, so callers cannot tell it apart from an empty text.
    return it == BuiltInTexts.end() ? std::string() : std::string(it->text);
}

} // namespace skarpo::core::i18n
