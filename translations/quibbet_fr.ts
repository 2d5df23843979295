<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AnnotationTool</name>
    <message>
        <source>Select</source>
        <translation>Sélection</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flèche</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Sticker</source>
        <translation>Autocollant</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Étape</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Surligneur</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Stylo</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Recadrer</translation>
    </message>
</context>
<context>
    <name>CanvasExport</name>
    <message>
        <source>The export file name is not valid.</source>
        <translation>Le nom du fichier d’exportation n’est pas valide.</translation>
    </message>
</context>
<context>
    <name>CanvasSaveFailure</name>
    <message>
        <source>%1 Partial files remain: %2</source>
        <translation>%1 Des fichiers partiels subsistent&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>ClipboardFailure</name>
    <message>
        <source>The clipboard did not accept the item.</source>
        <translation>Le presse-papiers n’a pas accepté l’élément.</translation>
    </message>
</context>
<context>
    <name>ClipboardImage</name>
    <message>
        <source>The clipboard holds no image.</source>
        <translation>Le presse-papiers ne contient aucune image.</translation>
    </message>
    <message>
        <source>The program holding the clipboard did not answer.</source>
        <translation>Le programme qui détient le presse-papiers n’a pas répondu.</translation>
    </message>
    <message>
        <source>The clipboard could not be read.</source>
        <translation>Le presse-papiers n’a pas pu être lu.</translation>
    </message>
</context>
<context>
    <name>DialogEditorPrompts</name>
    <message>
        <source>Images (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Unsaved annotations</source>
        <translation>Annotations non enregistrées</translation>
    </message>
    <message>
        <source>Continue Editing</source>
        <translation>Continuer la modification</translation>
    </message>
    <message>
        <source>Discard Changes</source>
        <translation>Abandonner les modifications</translation>
    </message>
</context>
<context>
    <name>ExportFolderDialogs</name>
    <message>
        <source>Choose Export Folder</source>
        <translation>Choisir le dossier d’exportation</translation>
    </message>
    <message>
        <source>Choose Folder</source>
        <translation>Choisir ce dossier</translation>
    </message>
    <message>
        <source>Quibbet saves an annotated PNG and, when present, a matching text note. This folder will be remembered for future saves.</source>
        <translation>Quibbet enregistre un PNG annoté et, s’il y en a une, la note texte correspondante. Ce dossier sera mémorisé pour les prochains enregistrements.</translation>
    </message>
    <message>
        <source>Choose an export folder again</source>
        <translation>Choisissez à nouveau un dossier d’exportation</translation>
    </message>
    <message>
        <source>Your previous folder is unavailable or Quibbet no longer has permission to save there. Choose a folder to continue. Your canvas is unchanged.</source>
        <translation>Votre dossier précédent n’est pas disponible ou Quibbet n’a plus l’autorisation d’y enregistrer. Choisissez un dossier pour continuer. Votre canevas n’a pas changé.</translation>
    </message>
</context>
<context>
    <name>ExportFolderStore</name>
    <message>
        <source>You don&apos;t have permission to save in this folder.</source>
        <translation>Vous n’avez pas l’autorisation d’enregistrer dans ce dossier.</translation>
    </message>
    <message>
        <source>You don&apos;t have permission to save in the folder “%1”.</source>
        <translation>Vous n’avez pas l’autorisation d’enregistrer dans le dossier «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>The remembered export folder could not be found.</source>
        <translation>Le dossier d’exportation mémorisé est introuvable.</translation>
    </message>
</context>
<context>
    <name>HelpDialogs</name>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (build %2)</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Raccourci</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>About Quibbet</source>
        <translation>À propos de Quibbet</translation>
    </message>
    <message>
        <source>Copyright 2026 Quibbet developers. All rights reserved.</source>
        <translation>Copyright 2026 Les développeurs de Quibbet. Tous droits réservés.</translation>
    </message>
</context>
<context>
    <name>StickerCatalog</name>
    <message>
        <source>Angry</source>
        <translation>En colère</translation>
    </message>
    <message>
        <source>A red, frowning face with furrowed brows and a puff of steam</source>
        <translation>Un visage rouge renfrogné, les sourcils froncés, qui fulmine</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>Joyeux</translation>
    </message>
    <message>
        <source>A yellow face laughing with closed eyes and rosy cheeks</source>
        <translation>Un visage jaune qui rit, les yeux fermés et les joues roses</translation>
    </message>
    <message>
        <source>Star Eyes</source>
        <translation>Yeux étoilés</translation>
    </message>
    <message>
        <source>A yellow face grinning with red stars for eyes</source>
        <translation>Un visage jaune souriant, avec des étoiles rouges à la place des yeux</translation>
    </message>
    <message>
        <source>Pointing Right</source>
        <translation>Main vers la droite</translation>
    </message>
    <message>
        <source>A hand pointing to the right</source>
        <translation>Une main qui montre la droite</translation>
    </message>
    <message>
        <source>Pointing Left</source>
        <translation>Main vers la gauche</translation>
    </message>
    <message>
        <source>A hand pointing to the left</source>
        <translation>Une main qui montre la gauche</translation>
    </message>
    <message>
        <source>Pointing Up</source>
        <translation>Main vers le haut</translation>
    </message>
    <message>
        <source>A hand pointing upwards</source>
        <translation>Une main qui montre le haut</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>A red octagonal stop sign</source>
        <translation>Un panneau stop rouge octogonal</translation>
    </message>
    <message>
        <source>Green Tick</source>
        <translation>Coche verte</translation>
    </message>
    <message>
        <source>A green tick mark</source>
        <translation>Une coche verte</translation>
    </message>
</context>
<context>
    <name>ToolbarSliderConfiguration</name>
    <message>
        <source>Stroke</source>
        <translation>Trait</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Exact stroke width in whole pixels</source>
        <translation>Épaisseur exacte du trait en pixels entiers</translation>
    </message>
    <message>
        <source>Adjust in whole pixels. Drag, or click then scroll. Enter or double-click the handle to type a value.</source>
        <translation>Réglage en pixels entiers. Faites glisser, ou cliquez puis faites défiler. Appuyez sur Entrée ou double-cliquez sur la poignée pour saisir une valeur.</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>of 19</source>
        <translation>sur 19</translation>
    </message>
    <message>
        <source>Blur strength in steps of 3 from 1 to 19</source>
        <translation>Intensité du flou par pas de 3, de 1 à 19</translation>
    </message>
    <message>
        <source>Adjust blur strength in steps of 3: 1, 4, 7, 10, 13, 16 or 19. Drag, or click then scroll. Typed values snap to the nearest step. Press Return or double-click the handle to type a value.</source>
        <translation>Réglez l’intensité du flou par pas de 3&#xa0;: 1, 4, 7, 10, 13, 16 ou 19. Faites glisser, ou cliquez puis faites défiler. Les valeurs saisies sont arrondies au pas le plus proche. Appuyez sur Entrée ou double-cliquez sur la poignée pour saisir une valeur.</translation>
    </message>
    <message>
        <source>Exact %1 value</source>
        <translation>Valeur exacte&#xa0;: %1</translation>
    </message>
    <message>
        <source>Adjust with the arrow keys. Press Return or double-click to edit the exact value.</source>
        <translation>Réglez avec les touches fléchées. Appuyez sur Entrée ou double-cliquez pour modifier la valeur exacte.</translation>
    </message>
</context>
<context>
    <name>XdgAutostartLaunchAtLoginService</name>
    <message>
        <source>“%1”</source>
        <translation>«&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Quibbet could not find its own program file, so it cannot be set to open at login.</source>
        <translation>Quibbet ne trouve pas son propre fichier programme et ne peut donc pas s’ouvrir à la connexion.</translation>
    </message>
    <message>
        <source>The autostart folder %1 could not be created.</source>
        <translation>Le dossier de démarrage automatique %1 n’a pas pu être créé.</translation>
    </message>
    <message>
        <source>The autostart entry %1 could not be written: %2.</source>
        <translation>L’entrée de démarrage automatique %1 n’a pas pu être écrite&#xa0;: %2.</translation>
    </message>
    <message>
        <source>%1 is a folder, not an autostart entry, so it was left in place.</source>
        <translation>%1 est un dossier et non une entrée de démarrage automatique&#xa0;: il a été laissé en place.</translation>
    </message>
    <message>
        <source>The autostart entry %1 could not be removed: %2.</source>
        <translation>L’entrée de démarrage automatique %1 n’a pas pu être supprimée&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>quibbet::AnalyticsConsent</name>
    <message>
        <source>Share usage and performance data to help improve Quibbet?</source>
        <translation>Partager des données d’utilisation et de performances pour aider à améliorer Quibbet&#x202f;?</translation>
    </message>
    <message>
        <source>Share which tools, colours, and styles are used, summaries of annotations saved or copied, errors, and performance timings. Images, filenames, and note text are never sent. Data is processed in Google Cloud and kept for 30 days.</source>
        <translation>Sont partagés les outils, couleurs et styles utilisés, des résumés des annotations enregistrées ou copiées, les erreurs et des mesures de performances. Les images, les noms de fichiers et le texte des notes ne sont jamais envoyés. Les données sont traitées dans Google Cloud et conservées 30&#xa0;jours.</translation>
    </message>
    <message>
        <source>Sharing is optional. You can change your choice in Settings → Privacy.</source>
        <translation>Le partage est facultatif. Vous pouvez changer d’avis dans Paramètres → Confidentialité.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>Don’t Share</source>
        <translation>Ne pas partager</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
</context>
<context>
    <name>quibbet::AnnotationCanvasView</name>
    <message>
        <source>Canvas</source>
        <translation>Canevas</translation>
    </message>
    <message>
        <source>Page Down and Page Up select the next or previous annotation; arrow keys move it by one pixel, with Shift by ten; Delete removes it; Enter edits a text or reaches a sticker&apos;s note buttons; Escape cancels a drag or clears the selection; Tab leaves the canvas.</source>
        <translation>Page suivante et Page précédente sélectionnent l’annotation suivante ou précédente&#x202f;; les flèches la déplacent d’un pixel, de dix avec Maj&#x202f;; Suppr la supprime&#x202f;; Entrée modifie un texte ou atteint les boutons de note d’un autocollant&#x202f;; Échap annule un glissement ou efface la sélection&#x202f;; Tab quitte le canevas.</translation>
    </message>
    <message>
        <source>Sticker message text</source>
        <translation>Texte du message de l’autocollant</translation>
    </message>
    <message>
        <source>Add sticker note on %1</source>
        <translation>Ajouter une note à l’autocollant %1</translation>
    </message>
    <message>
        <source>Hide sticker note</source>
        <translation>Masquer la note de l’autocollant</translation>
    </message>
    <message>
        <source>Move sticker note to %1</source>
        <translation>Déplacer la note de l’autocollant %1</translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation>Ouverture de %1…</translation>
    </message>
</context>
<context>
    <name>quibbet::AppDelegate</name>
    <message>
        <source>Opened · </source>
        <translation>Ouvert · </translation>
    </message>
    <message>
        <source>No system tray here: closing the window quits Quibbet.</source>
        <translation>Pas de zone de notification ici&#xa0;: fermer la fenêtre quitte Quibbet.</translation>
    </message>
    <message>
        <source>Could not take a screenshot.</source>
        <translation>Impossible de prendre une capture d’écran.</translation>
    </message>
    <message>
        <source>Taking screenshots needs xdg-desktop-portal.</source>
        <translation>Les captures d’écran nécessitent xdg-desktop-portal.</translation>
    </message>
    <message>
        <source> · Not opened: </source>
        <translation> · Non ouverts&#xa0;: </translation>
    </message>
</context>
<context>
    <name>quibbet::CanvasNotePanel</name>
    <message>
        <source>Clear note</source>
        <translation>Effacer la note</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Included when copying</source>
        <translation>Incluse lors de la copie</translation>
    </message>
    <message>
        <source>What would you like to say about this canvas?</source>
        <translation>Que voulez-vous dire de ce canevas&#x202f;?</translation>
    </message>
    <message>
        <source>Copied as text with your image. Saved as a matching .txt file.</source>
        <translation>Copiée en texte avec votre image. Enregistrée dans un fichier .txt correspondant.</translation>
    </message>
    <message>
        <source>Canvas note</source>
        <translation>Note du canevas</translation>
    </message>
    <message>
        <source>Add canvas note</source>
        <translation>Ajouter une note au canevas</translation>
    </message>
</context>
<context>
    <name>quibbet::CanvasNoteTextView</name>
    <message>
        <source>Canvas note</source>
        <translation>Note du canevas</translation>
    </message>
</context>
<context>
    <name>quibbet::CanvasNoteToggle</name>
    <message>
        <source>Expanded</source>
        <translation>Développé</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>Réduit</translation>
    </message>
</context>
<context>
    <name>quibbet::ClearCanvasButton</name>
    <message>
        <source>Clear canvas, click again to confirm</source>
        <translation>Effacer le canevas, cliquez à nouveau pour confirmer</translation>
    </message>
    <message>
        <source>Canvas cleared</source>
        <translation>Canevas effacé</translation>
    </message>
    <message>
        <source>Clear canvas</source>
        <translation>Effacer le canevas</translation>
    </message>
    <message>
        <source>Click again to clear canvas</source>
        <translation>Cliquez à nouveau pour effacer le canevas</translation>
    </message>
    <message>
        <source>Double click to clear canvas</source>
        <translation>Double-cliquez pour effacer le canevas</translation>
    </message>
</context>
<context>
    <name>quibbet::DropPrompt</name>
    <message>
        <source>Drop to open image</source>
        <translation>Déposez pour ouvrir l’image</translation>
    </message>
    <message>
        <source>Drop an image here</source>
        <translation>Déposez une image ici</translation>
    </message>
    <message>
        <source>This will replace the current canvas.</source>
        <translation>Cela remplacera le canevas actuel.</translation>
    </message>
    <message>
        <source>Release to open it in Quibbet.</source>
        <translation>Relâchez pour l’ouvrir dans Quibbet.</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
</context>
<context>
    <name>quibbet::EditableSaves</name>
    <message>
        <source>That document is no longer available.</source>
        <translation>Ce document n’est plus disponible.</translation>
    </message>
</context>
<context>
    <name>quibbet::EditorModel</name>
    <message>
        <source>Canvas cleared</source>
        <translation>Canevas effacé</translation>
    </message>
    <message>
        <source>The selected Quib sticker is unavailable.</source>
        <translation>L’autocollant Quib choisi n’est pas disponible.</translation>
    </message>
    <message>
        <source>Open another image? Your unsaved annotations and canvas note will be lost.</source>
        <translation>Ouvrir une autre image&#x202f;? Vos annotations non enregistrées et la note du canevas seront perdues.</translation>
    </message>
    <message>
        <source>You have unsaved annotations or a canvas note. Close without saving?</source>
        <translation>Vous avez des annotations ou une note du canevas non enregistrées. Fermer sans enregistrer&#x202f;?</translation>
    </message>
    <message>
        <source>Could not open this image. It may be damaged or use a format this version of Quibbet cannot decode.</source>
        <translation>Impossible d’ouvrir cette image. Elle est peut-être endommagée ou dans un format que cette version de Quibbet ne sait pas décoder.</translation>
    </message>
    <message>
        <source>Could not receive the dropped image. Please try again.</source>
        <translation>Impossible de recevoir l’image déposée. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Opened · %1 (editable)</source>
        <translation>Ouvert · %1 (modifiable)</translation>
    </message>
    <message>
        <source>Save to %1</source>
        <translation>Enregistrer dans %1</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Enregistrer…</translation>
    </message>
    <message>
        <source>The canvas could not be copied to the clipboard. %1</source>
        <translation>Impossible de copier le canevas dans le presse-papiers. %1</translation>
    </message>
    <message>
        <source>Copied image and canvas note</source>
        <translation>Image et note du canevas copiées</translation>
    </message>
    <message>
        <source>Copied to Clipboard</source>
        <translation>Copié dans le presse-papiers</translation>
    </message>
    <message>
        <source>The image could not be copied to the clipboard.</source>
        <translation>Impossible de copier l’image dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Copied image only</source>
        <translation>Image seule copiée</translation>
    </message>
    <message>
        <source>The canvas note could not be copied to the clipboard.</source>
        <translation>Impossible de copier la note du canevas dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Copied canvas note</source>
        <translation>Note du canevas copiée</translation>
    </message>
    <message>
        <source>Saved to %1 · %2</source>
        <translation>Enregistré dans %1 · %2</translation>
    </message>
    <message>
        <source>Could not save the canvas. %1</source>
        <translation>Impossible d’enregistrer le canevas. %1</translation>
    </message>
    <message>
        <source>Could not use this export folder. %1</source>
        <translation>Impossible d’utiliser ce dossier d’exportation. %1</translation>
    </message>
    <message>
        <source>The operation could not be completed.</source>
        <translation>L’opération n’a pas pu aboutir.</translation>
    </message>
</context>
<context>
    <name>quibbet::EditorOutputButtons</name>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>More copy options</source>
        <translation>Autres options de copie</translation>
    </message>
    <message>
        <source>Copy image only</source>
        <translation>Copier l’image seule</translation>
    </message>
    <message>
        <source>Copy note only</source>
        <translation>Copier la note seule</translation>
    </message>
</context>
<context>
    <name>quibbet::EditorToolButton</name>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Alt+%1</source>
        <translation>Alt+%1</translation>
    </message>
</context>
<context>
    <name>quibbet::EditorView</name>
    <message>
        <source>Canvas</source>
        <translation>Canevas</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Une erreur s’est produite.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Blank canvas. Open an image from the File menu or drop one here.</source>
        <translation>Canevas vide. Ouvrez une image depuis le menu Fichier ou déposez-en une ici.</translation>
    </message>
</context>
<context>
    <name>quibbet::InlineTextEditor</name>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
</context>
<context>
    <name>quibbet::LaunchAtLoginSettings</name>
    <message>
        <source>Startup</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Lancer à la connexion</translation>
    </message>
    <message>
        <source>Open Quibbet automatically when you log in.</source>
        <translation>Ouvrir Quibbet automatiquement à la connexion.</translation>
    </message>
    <message>
        <source>Quibbet will open when you log in.</source>
        <translation>Quibbet s’ouvrira à votre connexion.</translation>
    </message>
    <message>
        <source>Quibbet is registered, but your desktop needs your approval before it can open at login.</source>
        <translation>Quibbet est inscrit, mais votre bureau doit obtenir votre accord avant de pouvoir l’ouvrir à la connexion.</translation>
    </message>
    <message>
        <source>Open Login Items in System Settings</source>
        <translation>Ouvrir les éléments de connexion dans les paramètres du système</translation>
    </message>
    <message>
        <source>Turn on Launch at login to open Quibbet automatically when you log in.</source>
        <translation>Activez «&#xa0;Lancer à la connexion&#xa0;» pour ouvrir Quibbet automatiquement à la connexion.</translation>
    </message>
    <message>
        <source>Couldn’t update Launch at login</source>
        <translation>Impossible de modifier «&#xa0;Lancer à la connexion&#xa0;»</translation>
    </message>
    <message>
        <source>The system setting could not be changed.</source>
        <translation>Le paramètre du système n’a pas pu être modifié.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>quibbet::PrivacySettings</name>
    <message>
        <source>Privacy</source>
        <translation>Confidentialité</translation>
    </message>
    <message>
        <source>Share usage and performance data</source>
        <translation>Partager les données d’utilisation et de performances</translation>
    </message>
    <message>
        <source>Help improve Quibbet by sharing tool usage, colour and style choices, summaries of annotations saved or copied, errors, and performance timings. Images, filenames, and note text are never included. Reports are processed in Google Cloud and kept for 30 days. You can stop sharing at any time.</source>
        <translation>Aidez à améliorer Quibbet en partageant l’utilisation des outils, les couleurs et styles choisis, des résumés des annotations enregistrées ou copiées, les erreurs et des mesures de performances. Les images, les noms de fichiers et le texte des notes n’en font jamais partie. Les rapports sont traités dans Google Cloud et conservés 30&#xa0;jours. Vous pouvez arrêter le partage à tout moment.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>This build of Quibbet sends no usage or performance data: it has no place to send them to. Nothing about your images, notes or use of Quibbet leaves this computer.</source>
        <translation>Cette version de Quibbet n’envoie aucune donnée d’utilisation ni de performances&#xa0;: elle n’a nulle part où les envoyer. Rien de vos images, de vos notes ni de votre utilisation de Quibbet ne quitte cet ordinateur.</translation>
    </message>
    <message>
        <source>Keep editable copies of saved images</source>
        <translation>Conserver des copies modifiables des images enregistrées</translation>
    </message>
    <message>
        <source>Delete Editable Copies…</source>
        <translation>Supprimer les copies modifiables…</translation>
    </message>
    <message>
        <source>Delete the editable copies of every saved image? The saved images stay; they will open as flat pictures.</source>
        <translation>Supprimer les copies modifiables de toutes les images enregistrées&#x202f;? Les images enregistrées restent&#x202f;; elles s’ouvriront comme de simples images.</translation>
    </message>
</context>
<context>
    <name>quibbet::QuibMenuBarMenu</name>
    <message>
        <source>Open Quibbet</source>
        <translation>Ouvrir Quibbet</translation>
    </message>
    <message>
        <source>Open Image…</source>
        <translation>Ouvrir une image…</translation>
    </message>
    <message>
        <source>New from Clipboard</source>
        <translation>Nouveau depuis le presse-papiers</translation>
    </message>
    <message>
        <source>New Screenshot…</source>
        <translation>Nouvelle capture d’écran…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Paramètres…</translation>
    </message>
    <message>
        <source>Quit Quibbet</source>
        <translation>Quitter Quibbet</translation>
    </message>
</context>
<context>
    <name>quibbet::QuibbetCommands</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Open Image…</source>
        <translation>Ouvrir une image…</translation>
    </message>
    <message>
        <source>New from Clipboard</source>
        <translation>Nouveau depuis le presse-papiers</translation>
    </message>
    <message>
        <source>New Screenshot…</source>
        <translation>Nouvelle capture d’écran…</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Documents récents</translation>
    </message>
    <message>
        <source>Change Export Folder…</source>
        <translation>Changer de dossier d’exportation…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Paramètres…</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>Quit Quibbet</source>
        <translation>Quitter Quibbet</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Copy image only</source>
        <translation>Copier l’image seule</translation>
    </message>
    <message>
        <source>Copy note only</source>
        <translation>Copier la note seule</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Dupliquer</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>Zoom to 100 %</source>
        <translation>Zoom à 100&#x202f;%</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>About Quibbet</source>
        <translation>À propos de Quibbet</translation>
    </message>
    <message>
        <source>No Saved Documents</source>
        <translation>Aucun document enregistré</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Affichag&amp;e</translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
</context>
<context>
    <name>quibbet::RecoverySession</name>
    <message>
        <source>Restore unsaved work from %1?</source>
        <translation>Restaurer le travail non enregistré du %1&#x202f;?</translation>
    </message>
    <message>
        <source>The unsaved work from %1 could not be restored.</source>
        <translation>Le travail non enregistré du %1 n’a pas pu être restauré.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
</context>
<context>
    <name>quibbet::SettingsRootView</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Confidentialité</translation>
    </message>
</context>
<context>
    <name>quibbet::StatusToast</name>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>quibbet::StickerNoteSideButton</name>
    <message>
        <source>top</source>
        <translation>en haut</translation>
    </message>
    <message>
        <source>right</source>
        <translation>à droite</translation>
    </message>
    <message>
        <source>bottom</source>
        <translation>en bas</translation>
    </message>
    <message>
        <source>left</source>
        <translation>à gauche</translation>
    </message>
    <message>
        <source>Sticker note %1</source>
        <translation>Note de l’autocollant, %1</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolSettingsControls</name>
    <message>
        <source>Select an annotation to adjust its settings.</source>
        <translation>Sélectionnez une annotation pour régler ses paramètres.</translation>
    </message>
    <message>
        <source>Solid line</source>
        <translation>Ligne continue</translation>
    </message>
    <message>
        <source>Dashed line</source>
        <translation>Ligne en tirets</translation>
    </message>
    <message>
        <source>Dotted line</source>
        <translation>Ligne pointillée</translation>
    </message>
    <message>
        <source>Arrow presets</source>
        <translation>Styles de flèche</translation>
    </message>
    <message>
        <source>Straight arrow, filled head, coral</source>
        <translation>Flèche droite, pointe pleine, corail</translation>
    </message>
    <message>
        <source>Curved arrow, open head, espresso</source>
        <translation>Flèche courbe, pointe ouverte, espresso</translation>
    </message>
    <message>
        <source>Line patterns</source>
        <translation>Motifs de ligne</translation>
    </message>
    <message>
        <source>Angry</source>
        <translation>Fâché</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>Joyeux</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stars</source>
        <translation>Étoiles</translation>
    </message>
    <message>
        <source>Point →</source>
        <translation>Main →</translation>
    </message>
    <message>
        <source>Point ←</source>
        <translation>Main ←</translation>
    </message>
    <message>
        <source>Point ↑</source>
        <translation>Main ↑</translation>
    </message>
    <message>
        <source>Tick</source>
        <translation>Coche</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Bordure</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Choose Quib sticker</source>
        <translation>Choisir un autocollant Quib</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Exact step size in whole pixels</source>
        <translation>Taille exacte de l’étape en pixels entiers</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Exact highlighter width in whole pixels</source>
        <translation>Largeur exacte du surligneur en pixels entiers</translation>
    </message>
    <message>
        <source>Drag over the image and adjust the handles. Escape cancels.</source>
        <translation>Faites glisser sur l’image et ajustez les poignées. Échap annule.</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Recadrer</translation>
    </message>
    <message>
        <source>Crop to Rectangle</source>
        <translation>Recadrer au rectangle</translation>
    </message>
    <message>
        <source>Cut the canvas to the rectangle · Enter</source>
        <translation>Recadrer le canevas au rectangle · Entrée</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolSettingsRow</name>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Undo · Ctrl+Z</source>
        <translation>Annuler · Ctrl+Z</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Redo · Shift+Ctrl+Z</source>
        <translation>Rétablir · Maj+Ctrl+Z</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarBlurStrengthControl</name>
    <message>
        <source>Strength</source>
        <translation>Intensité</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarChoiceTile</name>
    <message>
        <source>Selected</source>
        <translation>Sélectionné</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>Non sélectionné</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarColourPalette</name>
    <message>
        <source>Custom</source>
        <translation>Personnalisée</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Custom colour, %1</source>
        <translation>Couleur personnalisée, %1</translation>
    </message>
    <message>
        <source>Text colour choices</source>
        <translation>Choix de la couleur du texte</translation>
    </message>
    <message>
        <source>Colour choices</source>
        <translation>Choix de la couleur</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Espresso</source>
        <translation>Espresso</translation>
    </message>
    <message>
        <source>Collar coral</source>
        <translation>Corail du collier</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>Sky</source>
        <translation>Ciel</translation>
    </message>
    <message>
        <source>Golden fur</source>
        <translation>Pelage doré</translation>
    </message>
    <message>
        <source>Orange fur</source>
        <translation>Pelage orange</translation>
    </message>
    <message>
        <source>Deep gold</source>
        <translation>Or profond</translation>
    </message>
    <message>
        <source>Peach</source>
        <translation>Pêche</translation>
    </message>
    <message>
        <source>Rose</source>
        <translation>Rose</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarNumericControl</name>
    <message>
        <source>%1, exact value</source>
        <translation>%1, valeur exacte</translation>
    </message>
    <message>
        <source>Enter an exact value; Enter or leave the field to apply, Escape to cancel</source>
        <translation>Saisissez une valeur exacte&#x202f;; Entrée ou quitter le champ l’applique, Échap annule</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarStrokeControl</name>
    <message>
        <source>Stroke</source>
        <translation>Trait</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarTextStylePicker</name>
    <message>
        <source>Plain</source>
        <translation>Simple</translation>
    </message>
    <message>
        <source>Callout</source>
        <translation>Encadré</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Plain text</source>
        <translation>Texte simple</translation>
    </message>
    <message>
        <source>Callout text</source>
        <translation>Texte encadré</translation>
    </message>
    <message>
        <source>Note text</source>
        <translation>Texte de note</translation>
    </message>
    <message>
        <source>Text presets</source>
        <translation>Styles de texte</translation>
    </message>
</context>
</TS>
