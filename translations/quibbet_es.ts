<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AnnotationTool</name>
    <message>
        <source>Select</source>
        <translation>Selección</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flecha</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Desenfoque</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Sticker</source>
        <translation>Pegatina</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectángulo</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Elipse</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Paso</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Resaltador</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Lápiz</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Recortar</translation>
    </message>
</context>
<context>
    <name>CanvasExport</name>
    <message>
        <source>The export file name is not valid.</source>
        <translation>El nombre del archivo de exportación no es válido.</translation>
    </message>
</context>
<context>
    <name>CanvasSaveFailure</name>
    <message>
        <source>%1 Partial files remain: %2</source>
        <translation>%1 Quedan archivos parciales: %2</translation>
    </message>
</context>
<context>
    <name>ClipboardFailure</name>
    <message>
        <source>The clipboard did not accept the item.</source>
        <translation>El portapapeles no aceptó el elemento.</translation>
    </message>
</context>
<context>
    <name>ClipboardImage</name>
    <message>
        <source>The clipboard holds no image.</source>
        <translation>El portapapeles no contiene ninguna imagen.</translation>
    </message>
    <message>
        <source>The program holding the clipboard did not answer.</source>
        <translation>El programa que tiene el portapapeles no respondió.</translation>
    </message>
    <message>
        <source>The clipboard could not be read.</source>
        <translation>No se pudo leer el portapapeles.</translation>
    </message>
</context>
<context>
    <name>DialogEditorPrompts</name>
    <message>
        <source>Images (%1)</source>
        <translation>Imágenes (%1)</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Abrir imagen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Unsaved annotations</source>
        <translation>Anotaciones sin guardar</translation>
    </message>
    <message>
        <source>Continue Editing</source>
        <translation>Seguir editando</translation>
    </message>
    <message>
        <source>Discard Changes</source>
        <translation>Descartar cambios</translation>
    </message>
</context>
<context>
    <name>ExportFolderDialogs</name>
    <message>
        <source>Choose Export Folder</source>
        <translation>Elegir carpeta de exportación</translation>
    </message>
    <message>
        <source>Choose Folder</source>
        <translation>Elegir carpeta</translation>
    </message>
    <message>
        <source>Quibbet saves an annotated PNG and, when present, a matching text note. This folder will be remembered for future saves.</source>
        <translation>Quibbet guarda un PNG anotado y, si la hay, una nota de texto a juego. Esta carpeta se recordará para los próximos guardados.</translation>
    </message>
    <message>
        <source>Choose an export folder again</source>
        <translation>Vuelva a elegir una carpeta de exportación</translation>
    </message>
    <message>
        <source>Your previous folder is unavailable or Quibbet no longer has permission to save there. Choose a folder to continue. Your canvas is unchanged.</source>
        <translation>Su carpeta anterior no está disponible o Quibbet ya no tiene permiso para guardar en ella. Elija una carpeta para continuar. Su lienzo no ha cambiado.</translation>
    </message>
</context>
<context>
    <name>ExportFolderStore</name>
    <message>
        <source>You don&apos;t have permission to save in this folder.</source>
        <translation>No tiene permiso para guardar en esta carpeta.</translation>
    </message>
    <message>
        <source>You don&apos;t have permission to save in the folder “%1”.</source>
        <translation>No tiene permiso para guardar en la carpeta «%1».</translation>
    </message>
    <message>
        <source>The remembered export folder could not be found.</source>
        <translation>No se encontró la carpeta de exportación recordada.</translation>
    </message>
</context>
<context>
    <name>HelpDialogs</name>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Versión %1 (compilación %2)</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Comando</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Atajo</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>About Quibbet</source>
        <translation>Acerca de Quibbet</translation>
    </message>
    <message>
        <source>Copyright 2026 Quibbet developers. All rights reserved.</source>
        <translation>Copyright 2026 Los desarrolladores de Quibbet. Todos los derechos reservados.</translation>
    </message>
</context>
<context>
    <name>StickerCatalog</name>
    <message>
        <source>Angry</source>
        <translation>Enfadado</translation>
    </message>
    <message>
        <source>A red, frowning face with furrowed brows and a puff of steam</source>
        <translation>Una cara roja y ceñuda, con el entrecejo fruncido y una nube de vapor</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>Contento</translation>
    </message>
    <message>
        <source>A yellow face laughing with closed eyes and rosy cheeks</source>
        <translation>Una cara amarilla que ríe con los ojos cerrados y las mejillas sonrosadas</translation>
    </message>
    <message>
        <source>Star Eyes</source>
        <translation>Ojos de estrella</translation>
    </message>
    <message>
        <source>A yellow face grinning with red stars for eyes</source>
        <translation>Una cara amarilla sonriente con estrellas rojas por ojos</translation>
    </message>
    <message>
        <source>Pointing Right</source>
        <translation>Señala a la derecha</translation>
    </message>
    <message>
        <source>A hand pointing to the right</source>
        <translation>Una mano que señala a la derecha</translation>
    </message>
    <message>
        <source>Pointing Left</source>
        <translation>Señala a la izquierda</translation>
    </message>
    <message>
        <source>A hand pointing to the left</source>
        <translation>Una mano que señala a la izquierda</translation>
    </message>
    <message>
        <source>Pointing Up</source>
        <translation>Señala hacia arriba</translation>
    </message>
    <message>
        <source>A hand pointing upwards</source>
        <translation>Una mano que señala hacia arriba</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>A red octagonal stop sign</source>
        <translation>Una señal de stop roja y octogonal</translation>
    </message>
    <message>
        <source>Green Tick</source>
        <translation>Marca verde</translation>
    </message>
    <message>
        <source>A green tick mark</source>
        <translation>Una marca de verificación verde</translation>
    </message>
</context>
<context>
    <name>ToolbarSliderConfiguration</name>
    <message>
        <source>Stroke</source>
        <translation>Trazo</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>píxeles</translation>
    </message>
    <message>
        <source>Exact stroke width in whole pixels</source>
        <translation>Grosor exacto del trazo en píxeles enteros</translation>
    </message>
    <message>
        <source>Adjust in whole pixels. Drag, or click then scroll. Enter or double-click the handle to type a value.</source>
        <translation>Se ajusta en píxeles enteros. Arrastre, o haga clic y desplácese. Pulse Intro o haga doble clic en el control para escribir un valor.</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <source>of 19</source>
        <translation>de 19</translation>
    </message>
    <message>
        <source>Blur strength in steps of 3 from 1 to 19</source>
        <translation>Intensidad del desenfoque en pasos de 3, de 1 a 19</translation>
    </message>
    <message>
        <source>Adjust blur strength in steps of 3: 1, 4, 7, 10, 13, 16 or 19. Drag, or click then scroll. Typed values snap to the nearest step. Press Return or double-click the handle to type a value.</source>
        <translation>Ajuste la intensidad del desenfoque en pasos de 3: 1, 4, 7, 10, 13, 16 o 19. Arrastre, o haga clic y desplácese. Los valores escritos se ajustan al paso más cercano. Pulse Intro o haga doble clic en el control para escribir un valor.</translation>
    </message>
    <message>
        <source>Exact %1 value</source>
        <translation>Valor exacto: %1</translation>
    </message>
    <message>
        <source>Adjust with the arrow keys. Press Return or double-click to edit the exact value.</source>
        <translation>Ajuste con las teclas de flecha. Pulse Intro o haga doble clic para editar el valor exacto.</translation>
    </message>
</context>
<context>
    <name>XdgAutostartLaunchAtLoginService</name>
    <message>
        <source>“%1”</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>Quibbet could not find its own program file, so it cannot be set to open at login.</source>
        <translation>Quibbet no encuentra su propio archivo de programa, así que no puede configurarse para abrirse al iniciar sesión.</translation>
    </message>
    <message>
        <source>The autostart folder %1 could not be created.</source>
        <translation>No se pudo crear la carpeta de inicio automático %1.</translation>
    </message>
    <message>
        <source>The autostart entry %1 could not be written: %2.</source>
        <translation>No se pudo escribir la entrada de inicio automático %1: %2.</translation>
    </message>
    <message>
        <source>%1 is a folder, not an autostart entry, so it was left in place.</source>
        <translation>%1 es una carpeta, no una entrada de inicio automático, así que se ha dejado donde estaba.</translation>
    </message>
    <message>
        <source>The autostart entry %1 could not be removed: %2.</source>
        <translation>No se pudo eliminar la entrada de inicio automático %1: %2.</translation>
    </message>
</context>
<context>
    <name>quibbet::AnalyticsConsent</name>
    <message>
        <source>Share usage and performance data to help improve Quibbet?</source>
        <translation>¿Compartir datos de uso y rendimiento para ayudar a mejorar Quibbet?</translation>
    </message>
    <message>
        <source>Share which tools, colours, and styles are used, summaries of annotations saved or copied, errors, and performance timings. Images, filenames, and note text are never sent. Data is processed in Google Cloud and kept for 30 days.</source>
        <translation>Se comparten las herramientas, colores y estilos que se usan, resúmenes de las anotaciones guardadas o copiadas, los errores y los tiempos de rendimiento. Nunca se envían imágenes, nombres de archivo ni el texto de las notas. Los datos se procesan en Google Cloud y se conservan durante 30 días.</translation>
    </message>
    <message>
        <source>Sharing is optional. You can change your choice in Settings → Privacy.</source>
        <translation>Compartir es opcional. Puede cambiar su elección en Ajustes → Privacidad.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de privacidad</translation>
    </message>
    <message>
        <source>Don’t Share</source>
        <translation>No compartir</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
</context>
<context>
    <name>quibbet::AnnotationCanvasView</name>
    <message>
        <source>Canvas</source>
        <translation>Lienzo</translation>
    </message>
    <message>
        <source>Page Down and Page Up select the next or previous annotation; arrow keys move it by one pixel, with Shift by ten; Delete removes it; Enter edits a text or reaches a sticker&apos;s note buttons; Escape cancels a drag or clears the selection; Tab leaves the canvas.</source>
        <translation>Av Pág y Re Pág seleccionan la anotación siguiente o la anterior; las flechas la mueven un píxel, diez con Mayús; Supr la elimina; Intro edita un texto o llega a los botones de nota de una pegatina; Esc cancela un arrastre o borra la selección; Tab sale del lienzo.</translation>
    </message>
    <message>
        <source>Sticker message text</source>
        <translation>Texto del mensaje de la pegatina</translation>
    </message>
    <message>
        <source>Add sticker note on %1</source>
        <translation>Añadir una nota a la pegatina %1</translation>
    </message>
    <message>
        <source>Hide sticker note</source>
        <translation>Ocultar la nota de la pegatina</translation>
    </message>
    <message>
        <source>Move sticker note to %1</source>
        <translation>Mover la nota de la pegatina %1</translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation>Abriendo %1…</translation>
    </message>
</context>
<context>
    <name>quibbet::AppDelegate</name>
    <message>
        <source>Opened · </source>
        <translation>Abierto · </translation>
    </message>
    <message>
        <source>No system tray here: closing the window quits Quibbet.</source>
        <translation>No hay bandeja del sistema: al cerrar la ventana se sale de Quibbet.</translation>
    </message>
    <message>
        <source>Could not take a screenshot.</source>
        <translation>No se pudo hacer una captura de pantalla.</translation>
    </message>
    <message>
        <source>Taking screenshots needs xdg-desktop-portal.</source>
        <translation>Para hacer capturas de pantalla se necesita xdg-desktop-portal.</translation>
    </message>
    <message>
        <source> · Not opened: </source>
        <translation> · No abiertos: </translation>
    </message>
</context>
<context>
    <name>quibbet::CanvasNotePanel</name>
    <message>
        <source>Clear note</source>
        <translation>Borrar la nota</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Included when copying</source>
        <translation>Se incluye al copiar</translation>
    </message>
    <message>
        <source>What would you like to say about this canvas?</source>
        <translation>¿Qué le gustaría decir sobre este lienzo?</translation>
    </message>
    <message>
        <source>Copied as text with your image. Saved as a matching .txt file.</source>
        <translation>Se copia como texto con su imagen. Se guarda como un archivo .txt a juego.</translation>
    </message>
    <message>
        <source>Canvas note</source>
        <translation>Nota del lienzo</translation>
    </message>
    <message>
        <source>Add canvas note</source>
        <translation>Añadir nota al lienzo</translation>
    </message>
</context>
<context>
    <name>quibbet::CanvasNoteTextView</name>
    <message>
        <source>Canvas note</source>
        <translation>Nota del lienzo</translation>
    </message>
</context>
<context>
    <name>quibbet::CanvasNoteToggle</name>
    <message>
        <source>Expanded</source>
        <translation>Desplegado</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>Plegado</translation>
    </message>
</context>
<context>
    <name>quibbet::ClearCanvasButton</name>
    <message>
        <source>Clear canvas, click again to confirm</source>
        <translation>Vaciar el lienzo, vuelva a hacer clic para confirmar</translation>
    </message>
    <message>
        <source>Canvas cleared</source>
        <translation>Lienzo vaciado</translation>
    </message>
    <message>
        <source>Clear canvas</source>
        <translation>Vaciar el lienzo</translation>
    </message>
    <message>
        <source>Click again to clear canvas</source>
        <translation>Vuelva a hacer clic para vaciar el lienzo</translation>
    </message>
    <message>
        <source>Double click to clear canvas</source>
        <translation>Haga doble clic para vaciar el lienzo</translation>
    </message>
</context>
<context>
    <name>quibbet::DropPrompt</name>
    <message>
        <source>Drop to open image</source>
        <translation>Suelte para abrir la imagen</translation>
    </message>
    <message>
        <source>Drop an image here</source>
        <translation>Suelte una imagen aquí</translation>
    </message>
    <message>
        <source>This will replace the current canvas.</source>
        <translation>Esto sustituirá el lienzo actual.</translation>
    </message>
    <message>
        <source>Release to open it in Quibbet.</source>
        <translation>Suéltela para abrirla en Quibbet.</translation>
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
        <translation>Ese documento ya no está disponible.</translation>
    </message>
</context>
<context>
    <name>quibbet::EditorModel</name>
    <message>
        <source>Canvas cleared</source>
        <translation>Lienzo vaciado</translation>
    </message>
    <message>
        <source>The selected Quib sticker is unavailable.</source>
        <translation>La pegatina Quib elegida no está disponible.</translation>
    </message>
    <message>
        <source>Open another image? Your unsaved annotations and canvas note will be lost.</source>
        <translation>¿Abrir otra imagen? Se perderán sus anotaciones sin guardar y la nota del lienzo.</translation>
    </message>
    <message>
        <source>You have unsaved annotations or a canvas note. Close without saving?</source>
        <translation>Tiene anotaciones o una nota del lienzo sin guardar. ¿Cerrar sin guardar?</translation>
    </message>
    <message>
        <source>Could not open this image. It may be damaged or use a format this version of Quibbet cannot decode.</source>
        <translation>No se pudo abrir esta imagen. Puede que esté dañada o que use un formato que esta versión de Quibbet no sabe descodificar.</translation>
    </message>
    <message>
        <source>Could not receive the dropped image. Please try again.</source>
        <translation>No se pudo recibir la imagen soltada. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Opened · %1 (editable)</source>
        <translation>Abierto · %1 (editable)</translation>
    </message>
    <message>
        <source>Save to %1</source>
        <translation>Guardar en %1</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Guardar…</translation>
    </message>
    <message>
        <source>The canvas could not be copied to the clipboard. %1</source>
        <translation>No se pudo copiar el lienzo al portapapeles. %1</translation>
    </message>
    <message>
        <source>Copied image and canvas note</source>
        <translation>Imagen y nota del lienzo copiadas</translation>
    </message>
    <message>
        <source>Copied to Clipboard</source>
        <translation>Copiado al portapapeles</translation>
    </message>
    <message>
        <source>The image could not be copied to the clipboard.</source>
        <translation>No se pudo copiar la imagen al portapapeles.</translation>
    </message>
    <message>
        <source>Copied image only</source>
        <translation>Solo se copió la imagen</translation>
    </message>
    <message>
        <source>The canvas note could not be copied to the clipboard.</source>
        <translation>No se pudo copiar la nota del lienzo al portapapeles.</translation>
    </message>
    <message>
        <source>Copied canvas note</source>
        <translation>Nota del lienzo copiada</translation>
    </message>
    <message>
        <source>Saved to %1 · %2</source>
        <translation>Guardado en %1 · %2</translation>
    </message>
    <message>
        <source>Could not save the canvas. %1</source>
        <translation>No se pudo guardar el lienzo. %1</translation>
    </message>
    <message>
        <source>Could not use this export folder. %1</source>
        <translation>No se puede usar esta carpeta de exportación. %1</translation>
    </message>
    <message>
        <source>The operation could not be completed.</source>
        <translation>No se pudo completar la operación.</translation>
    </message>
</context>
<context>
    <name>quibbet::EditorOutputButtons</name>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copiar al portapapeles</translation>
    </message>
    <message>
        <source>More copy options</source>
        <translation>Más opciones de copia</translation>
    </message>
    <message>
        <source>Copy image only</source>
        <translation>Copiar solo la imagen</translation>
    </message>
    <message>
        <source>Copy note only</source>
        <translation>Copiar solo la nota</translation>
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
        <translation>Lienzo</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Algo ha salido mal.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Blank canvas. Open an image from the File menu or drop one here.</source>
        <translation>Lienzo vacío. Abra una imagen desde el menú Archivo o suelte una aquí.</translation>
    </message>
</context>
<context>
    <name>quibbet::InlineTextEditor</name>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
</context>
<context>
    <name>quibbet::LaunchAtLoginSettings</name>
    <message>
        <source>Startup</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Open Quibbet automatically when you log in.</source>
        <translation>Abrir Quibbet automáticamente al iniciar sesión.</translation>
    </message>
    <message>
        <source>Quibbet will open when you log in.</source>
        <translation>Quibbet se abrirá al iniciar sesión.</translation>
    </message>
    <message>
        <source>Quibbet is registered, but your desktop needs your approval before it can open at login.</source>
        <translation>Quibbet está registrado, pero su escritorio necesita su aprobación para poder abrirlo al iniciar sesión.</translation>
    </message>
    <message>
        <source>Open Login Items in System Settings</source>
        <translation>Abrir los elementos de inicio en los ajustes del sistema</translation>
    </message>
    <message>
        <source>Turn on Launch at login to open Quibbet automatically when you log in.</source>
        <translation>Active «Abrir al iniciar sesión» para que Quibbet se abra automáticamente al iniciar sesión.</translation>
    </message>
    <message>
        <source>Couldn’t update Launch at login</source>
        <translation>No se pudo cambiar «Abrir al iniciar sesión»</translation>
    </message>
    <message>
        <source>The system setting could not be changed.</source>
        <translation>No se pudo cambiar el ajuste del sistema.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>quibbet::PrivacySettings</name>
    <message>
        <source>Privacy</source>
        <translation>Privacidad</translation>
    </message>
    <message>
        <source>Share usage and performance data</source>
        <translation>Compartir datos de uso y rendimiento</translation>
    </message>
    <message>
        <source>Help improve Quibbet by sharing tool usage, colour and style choices, summaries of annotations saved or copied, errors, and performance timings. Images, filenames, and note text are never included. Reports are processed in Google Cloud and kept for 30 days. You can stop sharing at any time.</source>
        <translation>Ayude a mejorar Quibbet compartiendo el uso de las herramientas, los colores y estilos elegidos, resúmenes de las anotaciones guardadas o copiadas, los errores y los tiempos de rendimiento. Nunca se incluyen imágenes, nombres de archivo ni el texto de las notas. Los informes se procesan en Google Cloud y se conservan durante 30 días. Puede dejar de compartir en cualquier momento.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de privacidad</translation>
    </message>
    <message>
        <source>This build of Quibbet sends no usage or performance data: it has no place to send them to. Nothing about your images, notes or use of Quibbet leaves this computer.</source>
        <translation>Esta versión de Quibbet no envía datos de uso ni de rendimiento: no tiene adónde enviarlos. Nada de sus imágenes, notas o uso de Quibbet sale de este ordenador.</translation>
    </message>
    <message>
        <source>Keep editable copies of saved images</source>
        <translation>Conservar copias editables de las imágenes guardadas</translation>
    </message>
    <message>
        <source>Delete Editable Copies…</source>
        <translation>Eliminar copias editables…</translation>
    </message>
    <message>
        <source>Delete the editable copies of every saved image? The saved images stay; they will open as flat pictures.</source>
        <translation>¿Eliminar las copias editables de todas las imágenes guardadas? Las imágenes guardadas se conservan; se abrirán como imágenes planas.</translation>
    </message>
</context>
<context>
    <name>quibbet::QuibMenuBarMenu</name>
    <message>
        <source>Open Quibbet</source>
        <translation>Abrir Quibbet</translation>
    </message>
    <message>
        <source>Open Image…</source>
        <translation>Abrir imagen…</translation>
    </message>
    <message>
        <source>New from Clipboard</source>
        <translation>Nuevo desde el portapapeles</translation>
    </message>
    <message>
        <source>New Screenshot…</source>
        <translation>Nueva captura de pantalla…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>Quit Quibbet</source>
        <translation>Salir de Quibbet</translation>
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
        <translation>Abrir imagen…</translation>
    </message>
    <message>
        <source>New from Clipboard</source>
        <translation>Nuevo desde el portapapeles</translation>
    </message>
    <message>
        <source>New Screenshot…</source>
        <translation>Nueva captura de pantalla…</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Documentos recientes</translation>
    </message>
    <message>
        <source>Change Export Folder…</source>
        <translation>Cambiar carpeta de exportación…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Cerrar ventana</translation>
    </message>
    <message>
        <source>Quit Quibbet</source>
        <translation>Salir de Quibbet</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Copy image only</source>
        <translation>Copiar solo la imagen</translation>
    </message>
    <message>
        <source>Copy note only</source>
        <translation>Copiar solo la nota</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicar</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Ajustar a la ventana</translation>
    </message>
    <message>
        <source>Zoom to 100 %</source>
        <translation>Zoom al 100&#x202f;%</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de privacidad</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>About Quibbet</source>
        <translation>Acerca de Quibbet</translation>
    </message>
    <message>
        <source>No Saved Documents</source>
        <translation>No hay documentos guardados</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>Arch&amp;ivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <translation>Herra&amp;mientas</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
</context>
<context>
    <name>quibbet::RecoverySession</name>
    <message>
        <source>Restore unsaved work from %1?</source>
        <translation>¿Restaurar el trabajo sin guardar del %1?</translation>
    </message>
    <message>
        <source>The unsaved work from %1 could not be restored.</source>
        <translation>No se pudo restaurar el trabajo sin guardar del %1.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
</context>
<context>
    <name>quibbet::SettingsRootView</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacidad</translation>
    </message>
</context>
<context>
    <name>quibbet::StatusToast</name>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
</context>
<context>
    <name>quibbet::StickerNoteSideButton</name>
    <message>
        <source>top</source>
        <translation>arriba</translation>
    </message>
    <message>
        <source>right</source>
        <translation>a la derecha</translation>
    </message>
    <message>
        <source>bottom</source>
        <translation>abajo</translation>
    </message>
    <message>
        <source>left</source>
        <translation>a la izquierda</translation>
    </message>
    <message>
        <source>Sticker note %1</source>
        <translation>Nota de la pegatina, %1</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolSettingsControls</name>
    <message>
        <source>Select an annotation to adjust its settings.</source>
        <translation>Seleccione una anotación para ajustar su configuración.</translation>
    </message>
    <message>
        <source>Solid line</source>
        <translation>Línea continua</translation>
    </message>
    <message>
        <source>Dashed line</source>
        <translation>Línea discontinua</translation>
    </message>
    <message>
        <source>Dotted line</source>
        <translation>Línea punteada</translation>
    </message>
    <message>
        <source>Arrow presets</source>
        <translation>Estilos de flecha</translation>
    </message>
    <message>
        <source>Straight arrow, filled head, coral</source>
        <translation>Flecha recta, punta rellena, coral</translation>
    </message>
    <message>
        <source>Curved arrow, open head, espresso</source>
        <translation>Flecha curva, punta abierta, espresso</translation>
    </message>
    <message>
        <source>Line patterns</source>
        <translation>Patrones de línea</translation>
    </message>
    <message>
        <source>Angry</source>
        <translation>Enfado</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>Feliz</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stars</source>
        <translation>¡Guau!</translation>
    </message>
    <message>
        <source>Point →</source>
        <translation>Mano →</translation>
    </message>
    <message>
        <source>Point ←</source>
        <translation>Mano ←</translation>
    </message>
    <message>
        <source>Point ↑</source>
        <translation>Mano ↑</translation>
    </message>
    <message>
        <source>Tick</source>
        <translation>Marca</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Borde</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Choose Quib sticker</source>
        <translation>Elegir pegatina Quib</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Exact step size in whole pixels</source>
        <translation>Tamaño exacto del paso en píxeles enteros</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ancho</translation>
    </message>
    <message>
        <source>Exact highlighter width in whole pixels</source>
        <translation>Ancho exacto del resaltador en píxeles enteros</translation>
    </message>
    <message>
        <source>Drag over the image and adjust the handles. Escape cancels.</source>
        <translation>Arrastre sobre la imagen y ajuste los tiradores. Esc cancela.</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Crop to Rectangle</source>
        <translation>Recortar al rectángulo</translation>
    </message>
    <message>
        <source>Cut the canvas to the rectangle · Enter</source>
        <translation>Recortar el lienzo al rectángulo · Intro</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolSettingsRow</name>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Undo · Ctrl+Z</source>
        <translation>Deshacer · Ctrl+Z</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Redo · Shift+Ctrl+Z</source>
        <translation>Rehacer · Mayús+Ctrl+Z</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarBlurStrengthControl</name>
    <message>
        <source>Strength</source>
        <translation>Intensidad</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarChoiceTile</name>
    <message>
        <source>Selected</source>
        <translation>Seleccionado</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>No seleccionado</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarColourPalette</name>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Color del texto</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Custom colour, %1</source>
        <translation>Color personalizado, %1</translation>
    </message>
    <message>
        <source>Text colour choices</source>
        <translation>Opciones de color del texto</translation>
    </message>
    <message>
        <source>Colour choices</source>
        <translation>Opciones de color</translation>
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
        <translation>Coral del collar</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanco</translation>
    </message>
    <message>
        <source>Sky</source>
        <translation>Cielo</translation>
    </message>
    <message>
        <source>Golden fur</source>
        <translation>Pelaje dorado</translation>
    </message>
    <message>
        <source>Orange fur</source>
        <translation>Pelaje naranja</translation>
    </message>
    <message>
        <source>Deep gold</source>
        <translation>Oro intenso</translation>
    </message>
    <message>
        <source>Peach</source>
        <translation>Melocotón</translation>
    </message>
    <message>
        <source>Rose</source>
        <translation>Rosa</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarNumericControl</name>
    <message>
        <source>%1, exact value</source>
        <translation>%1, valor exacto</translation>
    </message>
    <message>
        <source>Enter an exact value; Enter or leave the field to apply, Escape to cancel</source>
        <translation>Escriba un valor exacto; Intro o salir del campo lo aplica, Esc cancela</translation>
    </message>
</context>
<context>
    <name>quibbet::ToolbarStrokeControl</name>
    <message>
        <source>Stroke</source>
        <translation>Trazo</translation>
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
        <translation>Cuadro</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Plain text</source>
        <translation>Texto simple</translation>
    </message>
    <message>
        <source>Callout text</source>
        <translation>Texto en cuadro</translation>
    </message>
    <message>
        <source>Note text</source>
        <translation>Texto de nota</translation>
    </message>
    <message>
        <source>Text presets</source>
        <translation>Estilos de texto</translation>
    </message>
</context>
</TS>
