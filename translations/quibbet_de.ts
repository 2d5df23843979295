<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AnnotationTool</name>
    <message>
        <source>Select</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Unschärfe</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Sticker</source>
        <translation>Sticker</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Textmarker</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Stift</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
</context>
<context>
    <name>CanvasExport</name>
    <message>
        <source>The export file name is not valid.</source>
        <translation>Der Exportdateiname ist ungültig.</translation>
    </message>
</context>
<context>
    <name>CanvasSaveFailure</name>
    <message>
        <source>%1 Partial files remain: %2</source>
        <translation>%1 Teilweise geschriebene Dateien sind noch vorhanden: %2</translation>
    </message>
</context>
<context>
    <name>ClipboardFailure</name>
    <message>
        <source>The clipboard did not accept the item.</source>
        <translation>Die Zwischenablage hat das Element nicht angenommen.</translation>
    </message>
</context>
<context>
    <name>ClipboardImage</name>
    <message>
        <source>The clipboard holds no image.</source>
        <translation>Die Zwischenablage enthält kein Bild.</translation>
    </message>
    <message>
        <source>The program holding the clipboard did not answer.</source>
        <translation>Das Programm, das die Zwischenablage hält, hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>The clipboard could not be read.</source>
        <translation>Die Zwischenablage konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>DialogEditorPrompts</name>
    <message>
        <source>Images (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Unsaved annotations</source>
        <translation>Nicht gespeicherte Anmerkungen</translation>
    </message>
    <message>
        <source>Continue Editing</source>
        <translation>Weiter bearbeiten</translation>
    </message>
    <message>
        <source>Discard Changes</source>
        <translation>Änderungen verwerfen</translation>
    </message>
</context>
<context>
    <name>ExportFolderDialogs</name>
    <message>
        <source>Choose Export Folder</source>
        <translation>Exportordner wählen</translation>
    </message>
    <message>
        <source>Choose Folder</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Quibbet saves an annotated PNG and, when present, a matching text note. This folder will be remembered for future saves.</source>
        <translation>Quibbet speichert ein PNG mit Anmerkungen und, falls vorhanden, eine passende Textnotiz. Dieser Ordner wird für künftige Speichervorgänge gemerkt.</translation>
    </message>
    <message>
        <source>Choose an export folder again</source>
        <translation>Exportordner erneut wählen</translation>
    </message>
    <message>
        <source>Your previous folder is unavailable or Quibbet no longer has permission to save there. Choose a folder to continue. Your canvas is unchanged.</source>
        <translation>Ihr bisheriger Ordner ist nicht verfügbar, oder Quibbet darf dort nicht mehr speichern. Wählen Sie einen Ordner, um fortzufahren. Ihre Leinwand bleibt unverändert.</translation>
    </message>
</context>
<context>
    <name>ExportFolderStore</name>
    <message>
        <source>You don&apos;t have permission to save in this folder.</source>
        <translation>Sie haben keine Berechtigung, in diesem Ordner zu speichern.</translation>
    </message>
    <message>
        <source>You don&apos;t have permission to save in the folder “%1”.</source>
        <translation>Sie haben keine Berechtigung, im Ordner „%1“ zu speichern.</translation>
    </message>
    <message>
        <source>The remembered export folder could not be found.</source>
        <translation>Der gemerkte Exportordner wurde nicht gefunden.</translation>
    </message>
</context>
<context>
    <name>HelpDialogs</name>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (Build %2)</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>About Quibbet</source>
        <translation>Über Quibbet</translation>
    </message>
    <message>
        <source>Copyright 2026 Quibbet developers. All rights reserved.</source>
        <translation>Copyright 2026 Quibbet-Entwickler. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>StickerCatalog</name>
    <message>
        <source>Angry</source>
        <translation>Wütend</translation>
    </message>
    <message>
        <source>A red, frowning face with furrowed brows and a puff of steam</source>
        <translation>Ein rotes, grimmiges Gesicht mit gerunzelter Stirn und einer Dampfwolke</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>Fröhlich</translation>
    </message>
    <message>
        <source>A yellow face laughing with closed eyes and rosy cheeks</source>
        <translation>Ein gelbes, lachendes Gesicht mit geschlossenen Augen und rosigen Wangen</translation>
    </message>
    <message>
        <source>Star Eyes</source>
        <translation>Sternaugen</translation>
    </message>
    <message>
        <source>A yellow face grinning with red stars for eyes</source>
        <translation>Ein gelbes, grinsendes Gesicht mit roten Sternen als Augen</translation>
    </message>
    <message>
        <source>Pointing Right</source>
        <translation>Zeigt nach rechts</translation>
    </message>
    <message>
        <source>A hand pointing to the right</source>
        <translation>Eine Hand, die nach rechts zeigt</translation>
    </message>
    <message>
        <source>Pointing Left</source>
        <translation>Zeigt nach links</translation>
    </message>
    <message>
        <source>A hand pointing to the left</source>
        <translation>Eine Hand, die nach links zeigt</translation>
    </message>
    <message>
        <source>Pointing Up</source>
        <translation>Zeigt nach oben</translation>
    </message>
    <message>
        <source>A hand pointing upwards</source>
        <translation>Eine Hand, die nach oben zeigt</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>A red octagonal stop sign</source>
        <translation>Ein rotes, achteckiges Stoppschild</translation>
    </message>
    <message>
        <source>Green Tick</source>
        <translation>Grünes Häkchen</translation>
    </message>
    <message>
        <source>A green tick mark</source>
        <translation>Ein grünes Häkchen</translation>
    </message>
</context>
<context>
    <name>ToolbarSliderConfiguration</name>
    <message>
        <source>Stroke</source>
        <translation>Strich</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Exact stroke width in whole pixels</source>
        <translation>Genaue Strichstärke in ganzen Pixeln</translation>
    </message>
    <message>
        <source>Adjust in whole pixels. Drag, or click then scroll. Enter or double-click the handle to type a value.</source>
        <translation>In ganzen Pixeln einstellen. Ziehen oder klicken und dann scrollen. Eingabetaste oder Doppelklick auf den Regler, um einen Wert einzutippen.</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>of 19</source>
        <translation>von 19</translation>
    </message>
    <message>
        <source>Blur strength in steps of 3 from 1 to 19</source>
        <translation>Unschärfe in Dreierschritten von 1 bis 19</translation>
    </message>
    <message>
        <source>Adjust blur strength in steps of 3: 1, 4, 7, 10, 13, 16 or 19. Drag, or click then scroll. Typed values snap to the nearest step. Press Return or double-click the handle to type a value.</source>
        <translation>Unschärfe in Dreierschritten einstellen: 1, 4, 7, 10, 13, 16 oder 19. Ziehen oder klicken und dann scrollen. Eingetippte Werte springen zur nächsten Stufe. Eingabetaste oder Doppelklick auf den Regler, um einen Wert einzutippen.</translation>
    </message>
    <message>
        <source>Exact %1 value</source>
        <translation>Genauer Wert: %1</translation>
    </message>
    <message>
        <source>Adjust with the arrow keys. Press Return or double-click to edit the exact value.</source>
        <translation>Mit den Pfeiltasten einstellen. Eingabetaste oder Doppelklick, um den genauen Wert zu bearbeiten.</translation>
    </message>
</context>
<context>
    <name>XdgAutostartLaunchAtLoginService</name>
    <message>
        <source>“%1”</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>Quibbet could not find its own program file, so it cannot be set to open at login.</source>
        <translation>Quibbet hat seine eigene Programmdatei nicht gefunden und kann deshalb nicht beim Anmelden geöffnet werden.</translation>
    </message>
    <message>
        <source>The autostart folder %1 could not be created.</source>
        <translation>Der Autostart-Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The autostart entry %1 could not be written: %2.</source>
        <translation>Der Autostart-Eintrag %1 konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>%1 is a folder, not an autostart entry, so it was left in place.</source>
        <translation>%1 ist ein Ordner, kein Autostart-Eintrag, und wurde daher nicht angetastet.</translation>
    </message>
    <message>
        <source>The autostart entry %1 could not be removed: %2.</source>
        <translation>Der Autostart-Eintrag %1 konnte nicht entfernt werden: %2.</translation>
    </message>
</context>
<context>
    <name>quibbet::AnalyticsConsent</name>
    <message>
        <source>Share usage and performance data to help improve Quibbet?</source>
        <translation>Nutzungs- und Leistungsdaten teilen, um Quibbet zu verbessern?</translation>
    </message>
    <message>
        <source>Share which tools, colours, and styles are used, summaries of annotations saved or copied, errors, and performance timings. Images, filenames, and note text are never sent. Data is processed in Google Cloud and kept for 30 days.</source>
        <translation>Geteilt werden die verwendeten Werkzeuge, Farben und Stile, Zusammenfassungen gespeicherter oder kopierter Anmerkungen, Fehler und Leistungsmessungen. Bilder, Dateinamen und Notiztexte werden nie gesendet. Die Daten werden in Google Cloud verarbeitet und 30 Tage lang aufbewahrt.</translation>
    </message>
    <message>
        <source>Sharing is optional. You can change your choice in Settings → Privacy.</source>
        <translation>Das Teilen ist freiwillig. Sie können Ihre Wahl unter Einstellungen → Datenschutz ändern.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Don’t Share</source>
        <translation>Nicht teilen</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
</context>
<context>
    <name>quibbet::AnnotationCanvasView</name>
    <message>
        <source>Canvas</source>
        <translation>Leinwand</translation>
    </message>
    <message>
        <source>Page Down and Page Up select the next or previous annotation; arrow keys move it by one pixel, with Shift by ten; Delete removes it; Enter edits a text or reaches a sticker&apos;s note buttons; Escape cancels a drag or clears the selection; Tab leaves the canvas.</source>
        <translation>Bild ab und Bild auf wählen die nächste oder vorige Anmerkung; die Pfeiltasten verschieben sie um ein Pixel, mit Umschalt um zehn; Entf entfernt sie; die Eingabetaste bearbeitet einen Text oder erreicht die Notiztasten eines Stickers; Esc bricht ein Ziehen ab oder hebt die Auswahl auf; Tab verlässt die Leinwand.</translation>
    </message>
    <message>
        <source>Sticker message text</source>
        <translation>Text der Sticker-Nachricht</translation>
    </message>
    <message>
        <source>Add sticker note on %1</source>
        <translation>Sticker-Notiz %1 hinzufügen</translation>
    </message>
    <message>
        <source>Hide sticker note</source>
        <translation>Sticker-Notiz ausblenden</translation>
    </message>
    <message>
        <source>Move sticker note to %1</source>
        <translation>Sticker-Notiz nach %1 verschieben</translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation>%1 wird geöffnet …</translation>
    </message>
</context>
<context>
    <name>quibbet::AppDelegate</name>
    <message>
        <source>Opened · </source>
        <translation>Geöffnet · </translation>
    </message>
    <message>
        <source>No system tray here: closing the window quits Quibbet.</source>
        <translation>Keine Systemleiste vorhanden: Das Schließen des Fensters beendet Quibbet.</translation>
    </message>
    <message>
        <source>Could not take a screenshot.</source>
        <translation>Das Bildschirmfoto konnte nicht aufgenommen werden.</translation>
    </message>
    <message>
        <source>Taking screenshots needs xdg-desktop-portal.</source>
        <translation>Für Bildschirmfotos wird xdg-desktop-portal benötigt.</translation>
    </message>
    <message>
        <source> · Not opened: </source>
        <translation> · Nicht geöffnet: </translation>
    </message>
</context>
<context>
    <name>quibbet::CanvasNotePanel</name>
    <message>
        <source>Clear note</source>
        <translation>Notiz leeren</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Included when copying</source>
        <translation>Beim Kopieren enthalten</translation>
    </message>
    <message>
        <source>What would you like to say about this canvas?</source>
        <translation>Was möchten Sie zu dieser Leinwand sagen?</translation>
    </message>
    <message>
        <source>Copied as text with your image. Saved as a matching .txt file.</source>
        <translation>Wird als Text mit Ihrem Bild kopiert und als passende TXT-Datei gespeichert.</translation>
    </message>
    <message>
        <source>Canvas note</source>
        <translation>Leinwandnotiz</translation>
    </message>
    <message>
        <source>Add canvas note</source>
        <translation>Leinwandnotiz hinzufügen</translation>
    </message>
</context>
<context>
    <name>quibbet::CanvasNoteTextView</name>
    <message>
        <source>Canvas note</source>
        <translation>Leinwandnotiz</translation>
    </message>
</context>
<context>
    <name>quibbet::CanvasNoteToggle</name>
    <message>
        <source>Expanded</source>
        <translation>Ausgeklappt</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>Eingeklappt</translation>
    </message>
</context>
<context>
    <name>quibbet::ClearCanvasButton</name>
    <message>
        <source>Clear canvas, click again to confirm</source>
        <translation>Leinwand leeren, zum Bestätigen erneut klicken</translation>
    </message>
    <message>
        <source>Canvas cleared</source>
        <translation>Leinwand geleert</translation>
    </message>
    <message>
        <source>Clear canvas</source>
        <translation>Leinwand leeren</translation>
    </message>
    <message>
        <source>Click again to clear canvas</source>
        <translation>Erneut klicken, um die Leinwand zu leeren</translation>
    </message>
    <message>
        <source>Double click to clear canvas</source>
        <translation>Doppelklicken, um die Leinwand zu leeren</translation>
    </message>
</context>
<context>
    <name>quibbet::DropPrompt</name>
    <message>
        <source>Drop to open image</source>
        <translation>Ablegen, um das Bild zu öffnen</translation>
    </message>
    <message>
        <source>Drop an image here</source>
        <translation>Bild hier ablegen</translation>
    </message>
    <message>
        <source>This will replace the current canvas.</source>
        <translation>Dies ersetzt die aktuelle Leinwand.</translation>
    </message>
    <message>
        <source>Release to open it in Quibbet.</source>
        <translation>Loslassen, um es in Quibbet zu öffnen.</translation>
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
        <translation>Dieses Dokument ist nicht mehr verfügbar.</translation>
    </message>
</context>
<context>
    <name>quibbet::EditorModel</name>
    <message>
        <source>Canvas cleared</source>
        <translation>Leinwand geleert</translation>
    </message>
    <message>
        <source>The selected Quib sticker is unavailable.</source>
        <translation>Der gewählte Quib-Sticker ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Open another image? Your unsaved annotations and canvas note will be lost.</source>
        <translation>Ein anderes Bild öffnen? Ihre nicht gespeicherten Anmerkungen und die Leinwandnotiz gehen verloren.</translation>
    </message>
    <message>
        <source>You have unsaved annotations or a canvas note. Close without saving?</source>
        <translation>Sie haben nicht gespeicherte Anmerkungen oder eine Leinwandnotiz. Ohne Speichern schließen?</translation>
    </message>
    <message>
        <source>Could not open this image. It may be damaged or use a format this version of Quibbet cannot decode.</source>
        <translation>Dieses Bild konnte nicht geöffnet werden. Es ist vielleicht beschädigt oder in einem Format, das diese Version von Quibbet nicht lesen kann.</translation>
    </message>
    <message>
        <source>Could not receive the dropped image. Please try again.</source>
        <translation>Das abgelegte Bild konnte nicht empfangen werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Opened · %1 (editable)</source>
        <translation>Geöffnet · %1 (bearbeitbar)</translation>
    </message>
    <message>
        <source>Save to %1</source>
        <translation>In %1 speichern</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Speichern …</translation>
    </message>
    <message>
        <source>The canvas could not be copied to the clipboard. %1</source>
        <translation>Die Leinwand konnte nicht in die Zwischenablage kopiert werden. %1</translation>
    </message>
    <message>
        <source>Copied image and canvas note</source>
        <translation>Bild und Leinwandnotiz kopiert</translation>
    </message>
    <message>
        <source>Copied to Clipboard</source>
        <translation>In die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>The image could not be copied to the clipboard.</source>
        <translation>Das Bild konnte nicht in die Zwischenablage kopiert werden.</translation>
    </message>
    <message>
        <source>Copied image only</source>
        <translation>Nur das Bild kopiert</translation>
    </message>
    <message>
        <source>The canvas note could not be copied to the clipboard.</source>
        <translation>Die Leinwandnotiz konnte nicht in die Zwischenablage kopiert werden.</translation>
    </message>
    <message>
        <source>Copied canvas note</source>
        <translation>Leinwandnotiz kopiert</translation>
    </message>
    <message>
        <source>Saved to %1 · %2</source>
        <translation>In %1 gespeichert · %2</translation>
    </message>
    <message>
        <source>Could not save the canvas. %1</source>
        <translation>Die Leinwand konnte nicht gespeichert werden. %1</translation>
    </message>
    <message>
        <source>Could not use this export folder. %1</source>
        <translation>Dieser Exportordner kann nicht verwendet werden. %1</translation>
    </message>
    <message>
        <source>The operation could not be completed.</source>
        <translation>Der Vorgang konnte nicht abgeschlossen werden.</translation>
    </message>
</context>
<context>
    <name>quibbet::EditorOutputButtons</name>
    <message>
        <source>Copy to Clipboard</source>
        <translation>In Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>More copy options</source>
        <translation>Weitere Kopieroptionen</translation>
    </message>
    <message>
        <source>Copy image only</source>
        <translation>Nur Bild kopieren</translation>
    </message>
    <message>
        <source>Copy note only</source>
        <translation>Nur Notiz kopieren</translation>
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
        <translation>Leinwand</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Etwas ist schiefgegangen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Blank canvas. Open an image from the File menu or drop one here.</source>
        <translation>Leere Leinwand. Öffnen Sie ein Bild über das Menü „Datei“ oder legen Sie eines hier ab.</translation>
    </message>
</context>
<context>
    <name>quibbet::InlineTextEditor</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>quibbet::LaunchAtLoginSettings</name>
    <message>
        <source>Startup</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>Open Quibbet automatically when you log in.</source>
        <translation>Quibbet automatisch öffnen, wenn Sie sich anmelden.</translation>
    </message>
    <message>
        <source>Quibbet will open when you log in.</source>
        <translation>Quibbet wird geöffnet, wenn Sie sich anmelden.</translation>
    </message>
    <message>
        <source>Quibbet is registered, but your desktop needs your approval before it can open at login.</source>
        <translation>Quibbet ist eingetragen, aber Ihre Arbeitsumgebung braucht Ihre Zustimmung, bevor es beim Anmelden geöffnet werden kann.</translation>
    </message>
    <message>
        <source>Open Login Items in System Settings</source>
        <translation>Anmeldeobjekte in den Systemeinstellungen öffnen</translation>
    </message>
    <message>
        <source>Turn on Launch at login to open Quibbet automatically when you log in.</source>
        <translation>Schalten Sie „Beim Anmelden starten“ ein, um Quibbet beim Anmelden automatisch zu öffnen.</translation>
    </message>
    <message>
        <source>Couldn’t update Launch at login</source>
        <translation>„Beim Anmelden starten“ konnte nicht geändert werden</translation>
    </message>
    <message>
        <source>The system setting could not be changed.</source>
        <translation>Die Systemeinstellung konnte nicht geändert werden.</translation>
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
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Share usage and performance data</source>
        <translation>Nutzungs- und Leistungsdaten teilen</translation>
    </message>
    <message>
        <source>Help improve Quibbet by sharing tool usage, colour and style choices, summaries of annotations saved or copied, errors, and performance timings. Images, filenames, and note text are never included. Reports are processed in Google Cloud and kept for 30 days. You can stop sharing at any time.</source>
        <translation>Helfen Sie, Quibbet zu verbessern, indem Sie die Nutzung der Werkzeuge, die gewählten Farben und Stile, Zusammenfassungen gespeicherter oder kopierter Anmerkungen, Fehler und Leistungsmessungen teilen. Bilder, Dateinamen und Notiztexte sind nie enthalten. Die Berichte werden in Google Cloud verarbeitet und 30 Tage lang aufbewahrt. Sie können das Teilen jederzeit beenden.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>This build of Quibbet sends no usage or performance data: it has no place to send them to. Nothing about your images, notes or use of Quibbet leaves this computer.</source>
        <translation>Diese Ausgabe von Quibbet sendet keine Nutzungs- oder Leistungsdaten: Sie hat kein Ziel, an das sie sie senden könnte. Nichts über Ihre Bilder, Notizen oder Ihre Nutzung von Quibbet verlässt diesen Computer.</translation>
    </message>
    <message>
        <source>Keep editable copies of saved images</source>
        <translation>Bearbeitbare Kopien gespeicherter Bilder behalten</translation>
    </message>
    <message>
        <source>Delete Editable Copies…</source>
        <translation>Bearbeitbare Kopien löschen …</translation>
    </message>
    <message>
        <source>Delete the editable copies of every saved image? The saved images stay; they will open as flat pictures.</source>
        <translation>Die bearbeitbaren Kopien aller gespeicherten Bilder löschen? Die gespeicherten Bilder bleiben erhalten; sie öffnen sich dann als flache Bilder.</translation>
    </message>
</context>
<context>
    <name>quibbet::QuibMenuBarMenu</name>
    <message>
        <source>Open Quibbet</source>
        <translation>Quibbet öffnen</translation>
    </message>
    <message>
        <source>Open Image…</source>
        <translation>Bild öffnen …</translation>
    </message>
    <message>
        <source>New from Clipboard</source>
        <translation>Neu aus Zwischenablage</translation>
    </message>
    <message>
        <source>New Screenshot…</source>
        <translation>Neues Bildschirmfoto …</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Quit Quibbet</source>
        <translation>Quibbet beenden</translation>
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
        <translation>Bild öffnen …</translation>
    </message>
    <message>
        <source>New from Clipboard</source>
        <translation>Neu aus Zwischenablage</translation>
    </message>
    <message>
        <source>New Screenshot…</source>
        <translation>Neues Bildschirmfoto …</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Change Export Folder…</source>
        <translation>Exportordner ändern …</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Quit Quibbet</source>
        <translation>Quibbet beenden</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Copy image only</source>
        <translation>Nur Bild kopieren</translation>
    </message>
    <message>
        <source>Copy note only</source>
        <translation>Nur Notiz kopieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Zoom to 100 %</source>
        <translation>Originalgröße (100&#x202f;%)</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>About Quibbet</source>
        <translation>Über Quibbet</translation>
    </message>
    <message>
        <source>No Saved Documents</source>
        <translation>Keine gespeicherten Dokumente</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Bearb&amp;eiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Ans&amp;icht</translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>quibbet::RecoverySession</name>
    <message>
        <source>Restore unsaved work from %1?</source>
        <translation>Nicht gespeicherte Arbeit vom %1 wiederherstellen?</translation>
    </message>
    <message>
        <source>The unsaved work from %1 could not be restored.</source>
        <translation>Die nicht gespeicherte Arbeit vom %1 konnte nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
</context>
<context>
    <name>quibbet::SettingsRootView</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
</context>
<context>
    <name>quibbet::StatusToast</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
</context>
<context>
    <name>quibbet::StickerNoteSideButton</name>
    <message>
        <source>top</source>
        <translation>oben</translation>
    </message>
    <message>
        <source>right</source>
        <translation>rechts</translation>
    </message>
    <message>
        <source>bottom</source>
        <translation>unten</translation>
    </message>
    <message>
        <source>left</source>
        <translation>links</translation>
    </message>
    <message>
        <source>Sticker note %1</source>
        <translation>Sticker-Notiz %1</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolSettingsControls</name>
    <message>
        <source>Select an annotation to adjust its settings.</source>
        <translation>Wählen Sie eine Anmerkung aus, um ihre Einstellungen anzupassen.</translation>
    </message>
    <message>
        <source>Solid line</source>
        <translation>Durchgezogene Linie</translation>
    </message>
    <message>
        <source>Dashed line</source>
        <translation>Gestrichelte Linie</translation>
    </message>
    <message>
        <source>Dotted line</source>
        <translation>Gepunktete Linie</translation>
    </message>
    <message>
        <source>Arrow presets</source>
        <translation>Pfeilvorlagen</translation>
    </message>
    <message>
        <source>Straight arrow, filled head, coral</source>
        <translation>Gerader Pfeil, gefüllte Spitze, Koralle</translation>
    </message>
    <message>
        <source>Curved arrow, open head, espresso</source>
        <translation>Gebogener Pfeil, offene Spitze, Espresso</translation>
    </message>
    <message>
        <source>Line patterns</source>
        <translation>Linienmuster</translation>
    </message>
    <message>
        <source>Angry</source>
        <translation>Wütend</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>Fröhlich</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stars</source>
        <translation>Sterne</translation>
    </message>
    <message>
        <source>Point →</source>
        <translation>Zeigt →</translation>
    </message>
    <message>
        <source>Point ←</source>
        <translation>Zeigt ←</translation>
    </message>
    <message>
        <source>Point ↑</source>
        <translation>Zeigt ↑</translation>
    </message>
    <message>
        <source>Tick</source>
        <translation>Haken</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Rahmen</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Choose Quib sticker</source>
        <translation>Quib-Sticker wählen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Exact step size in whole pixels</source>
        <translation>Genaue Schrittgröße in ganzen Pixeln</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Exact highlighter width in whole pixels</source>
        <translation>Genaue Markerbreite in ganzen Pixeln</translation>
    </message>
    <message>
        <source>Drag over the image and adjust the handles. Escape cancels.</source>
        <translation>Über das Bild ziehen und an den Griffen anpassen. Esc bricht ab.</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Crop to Rectangle</source>
        <translation>Auf Rechteck zuschneiden</translation>
    </message>
    <message>
        <source>Cut the canvas to the rectangle · Enter</source>
        <translation>Die Leinwand auf das Rechteck zuschneiden · Eingabetaste</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolSettingsRow</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo · Ctrl+Z</source>
        <translation>Rückgängig · Strg+Z</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Redo · Shift+Ctrl+Z</source>
        <translation>Wiederholen · Umschalt+Strg+Z</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarBlurStrengthControl</name>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarChoiceTile</name>
    <message>
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>Nicht ausgewählt</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarColourPalette</name>
    <message>
        <source>Custom</source>
        <translation>Eigene</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Custom colour, %1</source>
        <translation>Eigene Farbe, %1</translation>
    </message>
    <message>
        <source>Text colour choices</source>
        <translation>Auswahl der Textfarbe</translation>
    </message>
    <message>
        <source>Colour choices</source>
        <translation>Farbauswahl</translation>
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
        <translation>Halsbandkoralle</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Sky</source>
        <translation>Himmel</translation>
    </message>
    <message>
        <source>Golden fur</source>
        <translation>Goldfell</translation>
    </message>
    <message>
        <source>Orange fur</source>
        <translation>Orangefell</translation>
    </message>
    <message>
        <source>Deep gold</source>
        <translation>Tiefgold</translation>
    </message>
    <message>
        <source>Peach</source>
        <translation>Pfirsich</translation>
    </message>
    <message>
        <source>Rose</source>
        <translation>Rosé</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarNumericControl</name>
    <message>
        <source>%1, exact value</source>
        <translation>%1, genauer Wert</translation>
    </message>
    <message>
        <source>Enter an exact value; Enter or leave the field to apply, Escape to cancel</source>
        <translation>Genauen Wert eingeben; Eingabetaste oder Verlassen des Feldes übernimmt ihn, Esc bricht ab</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarStrokeControl</name>
    <message>
        <source>Stroke</source>
        <translation>Strich</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarTextStylePicker</name>
    <message>
        <source>Plain</source>
        <translation>Schlicht</translation>
    </message>
    <message>
        <source>Callout</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Plain text</source>
        <translation>Schlichter Text</translation>
    </message>
    <message>
        <source>Callout text</source>
        <translation>Hinweistext</translation>
    </message>
    <message>
        <source>Note text</source>
        <translation>Notiztext</translation>
    </message>
    <message>
        <source>Text presets</source>
        <translation>Textvorlagen</translation>
    </message>
</context>
</TS>
