<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>About ...</source>
        <translation>Über ...</translation>
    </message>
    <message>
        <source>No help page is installed</source>
        <translation>Keine Hilfeseite installiert</translation>
    </message>
    <message>
        <source>The help page: %1</source>
        <translation>Die Hilfeseite: %1</translation>
    </message>
    <message>
        <source>Free software for everyone</source>
        <translation>Freie Software für alle</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Help page:</source>
        <translation>Hilfeseite:</translation>
    </message>
    <message>
        <source>not installed</source>
        <translation>nicht installiert</translation>
    </message>
    <message>
        <source>No help page is installed.</source>
        <translation>Es ist keine Hilfeseite installiert.</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>replaced by another file meanwhile</source>
        <translation>inzwischen durch eine andere Datei ersetzt</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Datei %1 kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Schreibfehler</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Icon image is not valid</source>
        <translation>Symbolbild ist ungültig</translation>
    </message>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>Bitmap-Bild ist ungültig</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>ist ein Ordner</translation>
    </message>
    <message>
        <source>the link %1 was made by another user in a shared folder</source>
        <translation>die Verknüpfung %1 wurde von einem anderen Benutzer in einem gemeinsamen Ordner angelegt</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Der Ordner %1 existiert nicht.</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>Die Datei %1 existiert nicht.</translation>
    </message>
</context>
<context>
    <name>FileListView</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Date Time</source>
        <translation>Datum Zeit</translation>
    </message>
    <message>
        <source>This folder cannot be read: %1.</source>
        <translation>Dieser Ordner lässt sich nicht lesen: %1.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>en</source>
        <comment>The language code of the help page written in this translation&apos;s language</comment>
        <translation>de</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Cannot open %1: no program to open it was found.</source>
        <translation>%1 kann nicht geöffnet werden: Es wurde kein Programm dafür gefunden.</translation>
    </message>
</context>
<context>
    <name>IconDetails</name>
    <message numerus="yes">
        <source>%n images, %1 x %2 to %3 x %4</source>
        <translation>
            <numerusform>%n Bild, %1 x %2 bis %3 x %4</numerusform>
            <numerusform>%n Bilder, %1 x %2 bis %3 x %4</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>where an icon came from: its images</comment>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n images:</source>
        <translation>
            <numerusform>%n Bild:</numerusform>
            <numerusform>%n Bilder:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n colours</source>
        <translation>
            <numerusform>%n Farbe</numerusform>
            <numerusform>%n Farben</numerusform>
        </translation>
    </message>
    <message>
        <source>true colour with alpha</source>
        <translation>Echtfarben mit Alpha</translation>
    </message>
    <message>
        <source>true colour</source>
        <translation>Echtfarben</translation>
    </message>
    <message numerus="yes">
        <source>%n bits a pixel</source>
        <translation>
            <numerusform>%n Bit je Pixel</numerusform>
            <numerusform>%n Bit je Pixel</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 x %2, %3, %4</source>
        <translation>%1 x %2, %3, %4</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>bitmap</source>
        <translation>Bitmap</translation>
    </message>
    <message>
        <source>%1, icon %2</source>
        <translation>%1, Symbol %2</translation>
    </message>
    <message>
        <source>%1, resource %2</source>
        <translation>%1, Ressource %2</translation>
    </message>
    <message>
        <source>Its file changed since the icon was read: the window holds it at 32 x 32 only.</source>
        <translation>Die Datei hat sich geändert, seit das Symbol gelesen wurde: das Fenster hat es nur in 32 x 32.</translation>
    </message>
    <message>
        <source>%1, record %2</source>
        <translation>%1, Eintrag %2</translation>
    </message>
    <message>
        <source>An icon read from a collection</source>
        <translation>Ein aus einer Sammlung gelesenes Symbol</translation>
    </message>
</context>
<context>
    <name>IconDragData</name>
    <message>
        <source>Files for the first %1 of %2 icons only: a drag gives at most %3 files or %4 MB</source>
        <translation>Dateien nur für die ersten %1 von %2 Symbolen: ein Ziehen gibt höchstens %3 Dateien oder %4 MB</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Icons</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Use right mouse button to reach program functions !</source>
        <translation>Mit der rechten Maustaste erreichen Sie die Programmfunktionen !</translation>
    </message>
    <message>
        <source>Stop reading icons (Esc)</source>
        <translation>Lesen der Symbole anhalten (Esc)</translation>
    </message>
    <message>
        <source>Help ...</source>
        <translation>Hilfe ...</translation>
    </message>
    <message>
        <source>About ...</source>
        <translation>Über ...</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>&amp;New collection</source>
        <translation>&amp;Neue Sammlung</translation>
    </message>
    <message>
        <source>Extract icons and create a new collection</source>
        <translation>Symbole extrahieren und eine neue Sammlung anlegen</translation>
    </message>
    <message>
        <source>&amp;Add icons</source>
        <translation>Symbole &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Extract icons and add them to the current collection</source>
        <translation>Symbole extrahieren und der aktuellen Sammlung hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Select all</source>
        <translation>&amp;Alle auswählen</translation>
    </message>
    <message>
        <source>Select all files</source>
        <translation>Alle Dateien auswählen</translation>
    </message>
    <message>
        <source>&amp;Unselect all</source>
        <translation>Auswahl au&amp;fheben</translation>
    </message>
    <message>
        <source>Unselect all files</source>
        <translation>Auswahl aller Dateien aufheben</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>A&amp;ktualisieren</translation>
    </message>
    <message>
        <source>Update file list box</source>
        <translation>Dateiliste aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Help ...</source>
        <translation>Hi&amp;lfe ...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View ...</source>
        <translation>&amp;Ansehen ...</translation>
    </message>
    <message>
        <source>View (stretched) icon ...</source>
        <translation>Symbol (vergrößert) ansehen ...</translation>
    </message>
    <message>
        <source>&amp;Remove Icon</source>
        <translation>Symbol &amp;entfernen</translation>
    </message>
    <message>
        <source>Remove icon</source>
        <translation>Symbol entfernen</translation>
    </message>
    <message>
        <source>&amp;Move Icon to library</source>
        <translation>Symbol in die &amp;Bibliothek verschieben</translation>
    </message>
    <message>
        <source>Move Icon to icon library - use also Drag &amp;&amp; Drop</source>
        <translation>Symbol in die Symbolbibliothek verschieben - auch per Drag &amp;&amp; Drop</translation>
    </message>
    <message>
        <source>&amp;Copy Icon to clipboard</source>
        <translation>Symbol in die &amp;Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy icon to clipboard</source>
        <translation>Symbol in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Save Icon as *.&amp;ICO ...</source>
        <translation>Symbol als *.&amp;ICO speichern ...</translation>
    </message>
    <message>
        <source>Save icon as ... icon</source>
        <translation>Symbol speichern als ... Symbol</translation>
    </message>
    <message>
        <source>Save Icon as *.&amp;BMP ...</source>
        <translation>Symbol als *.BM&amp;P speichern ...</translation>
    </message>
    <message>
        <source>Save icon as ... bitmap</source>
        <translation>Symbol speichern als ... Bitmap</translation>
    </message>
    <message>
        <source>&amp;Open collection ...</source>
        <translation>Sammlung ö&amp;ffnen ...</translation>
    </message>
    <message>
        <source>Open another icon collection</source>
        <translation>Eine andere Symbolsammlung öffnen</translation>
    </message>
    <message>
        <source>&amp;Add collection ...</source>
        <translation>Sammlung &amp;hinzufügen ...</translation>
    </message>
    <message>
        <source>Open another icon collection and add the icons to the current collection</source>
        <translation>Eine andere Symbolsammlung öffnen und ihre Symbole der aktuellen Sammlung hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Save collection ...</source>
        <translation>Sammlung &amp;speichern ...</translation>
    </message>
    <message>
        <source>Save all icons as an icon library</source>
        <translation>Alle Symbole als Symbolbibliothek speichern</translation>
    </message>
    <message>
        <source>Clear co&amp;llection</source>
        <translation>Sammlung lee&amp;ren</translation>
    </message>
    <message>
        <source>Remove all icons</source>
        <translation>Alle Symbole entfernen</translation>
    </message>
    <message>
        <source>Backgro&amp;und color ...</source>
        <translation>Hinter&amp;grundfarbe ...</translation>
    </message>
    <message>
        <source>Select background color</source>
        <translation>Hintergrundfarbe wählen</translation>
    </message>
    <message>
        <source>S&amp;et default background</source>
        <translation>Stan&amp;dardhintergrund setzen</translation>
    </message>
    <message>
        <source>Set default background color</source>
        <translation>Standard-Hintergrundfarbe setzen</translation>
    </message>
    <message>
        <source>Save Icon Collection as ...</source>
        <translation>Symbolsammlung speichern unter ...</translation>
    </message>
    <message>
        <source>Icon Collection (*.ics)</source>
        <translation>Symbolsammlung (*.ics)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Open Icon Collection ...</source>
        <translation>Symbolsammlung öffnen ...</translation>
    </message>
    <message>
        <source>Save Icon as ...</source>
        <translation>Symbol speichern unter ...</translation>
    </message>
    <message>
        <source>Bitmap, Icon (*.bmp *.ico)</source>
        <translation>Bitmap, Symbol (*.bmp *.ico)</translation>
    </message>
    <message>
        <source>No icons found !</source>
        <translation>Keine Symbole gefunden !</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Icon (*.ico)</source>
        <translation>Symbol (*.ico)</translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Icons are still being read into this panel. Wait until they are all in, or press Esc to stop.</source>
        <translation>In diese Spalte werden noch Symbole gelesen. Warten Sie, bis alle da sind, oder drücken Sie Esc zum Anhalten.</translation>
    </message>
    <message>
        <source>The panels hold as many icons as this machine allows (%L1 icons or %L2 MB). The icons after them were not added.</source>
        <translation>Die Spalten enthalten so viele Symbole, wie dieser Rechner zulässt (%L1 Symbole oder %L2 MB). Die weiteren Symbole wurden nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>Reading icons ...</source>
        <translation>Symbole werden gelesen ...</translation>
    </message>
    <message>
        <source>file %L1 of %L2: %3</source>
        <translation>Datei %L1 von %L2: %3</translation>
    </message>
    <message>
        <source>Welcome to the Pictaro - this is your first program start !
<byte value="xd"/>
<byte value="xd"/>Please use the right mouse button to activate the menus.
<byte value="xd"/></source>
        <translation>Willkommen bei Pictaro - dies ist Ihr erster Programmstart !
<byte value="xd"/>
<byte value="xd"/>Bitte öffnen Sie die Menüs mit der rechten Maustaste.
<byte value="xd"/></translation>
    </message>
    <message>
        <source>32 x 32</source>
        <translation>32 x 32</translation>
    </message>
    <message>
        <source>24 x 24</source>
        <translation>24 x 24</translation>
    </message>
    <message>
        <source>16 x 16</source>
        <translation>16 x 16</translation>
    </message>
    <message>
        <source>64 x 64</source>
        <translation>64 x 64</translation>
    </message>
    <message>
        <source>Icon with every image of its file (*.ico)</source>
        <translation>Symbol mit allen Bildern seiner Datei (*.ico)</translation>
    </message>
    <message>
        <source>PNG of its largest image (*.png)</source>
        <translation>PNG seines größten Bildes (*.png)</translation>
    </message>
    <message>
        <source>only at 32 x 32: its file changed since the icon was read</source>
        <translation>nur in 32 x 32: seine Datei wurde geändert, seit das Symbol gelesen wurde</translation>
    </message>
    <message>
        <source>only at 32 x 32: an icon read from a collection keeps no other size</source>
        <translation>nur in 32 x 32: ein aus einer Sammlung gelesenes Symbol hat keine andere Größe</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a menu item&apos;s hint and why it says more</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>Rüc&amp;kgängig</translation>
    </message>
    <message>
        <source>Undo the last change to the panels</source>
        <translation>Die letzte Änderung an den Feldern rückgängig machen</translation>
    </message>
    <message>
        <source>Re&amp;do</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Redo the change last undone</source>
        <translation>Die zuletzt rückgängig gemachte Änderung wiederholen</translation>
    </message>
    <message>
        <source>New collection</source>
        <translation>Neue Sammlung</translation>
    </message>
    <message>
        <source>Add icons</source>
        <translation>Symbole hinzufügen</translation>
    </message>
    <message>
        <source>Open collection</source>
        <translation>Sammlung öffnen</translation>
    </message>
    <message>
        <source>Add collection</source>
        <translation>Sammlung hinzufügen</translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation>Wiederholen: %1</translation>
    </message>
    <message>
        <source>Save the changes to the library?</source>
        <translation>Die Änderungen an der Bibliothek speichern?</translation>
    </message>
    <message>
        <source>%1: %2 icons</source>
        <translation>%1: %2 Symbole</translation>
    </message>
    <message>
        <source>Find: shows only the icons whose file or resource name holds the text; Escape shows all again</source>
        <translation>Suchen: zeigt nur die Symbole, deren Datei- oder Ressourcenname den Text enthält; Esc zeigt wieder alle</translation>
    </message>
    <message>
        <source>Find in file and resource names</source>
        <translation>In Datei- und Ressourcennamen suchen</translation>
    </message>
    <message>
        <source>Add dropped icons</source>
        <translation>Abgelegte Symbole hinzufügen</translation>
    </message>
    <message numerus="yes">
        <source>Stopped reading %1: %Ln icons kept</source>
        <translation>
            <numerusform>Lesen von %1 angehalten: %Ln Symbol behalten</numerusform>
            <numerusform>Lesen von %1 angehalten: %Ln Symbole behalten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped after file %L1 of %L2: %Ln icons kept</source>
        <translation>
            <numerusform>Angehalten nach Datei %L1 von %L2: %Ln Symbol behalten</numerusform>
            <numerusform>Angehalten nach Datei %L1 von %L2: %Ln Symbole behalten</numerusform>
        </translation>
    </message>
    <message>
        <source>Save the icons in the folder ...</source>
        <translation>Symbole im Ordner speichern ...</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>The message &quot;%1&quot; does not fit its arguments</source>
        <translation>Die Meldung „%1“ passt nicht zu ihren Argumenten</translation>
    </message>
</context>
<context>
    <name>PanelGrid</name>
    <message>
        <source>Extracted :</source>
        <translation>Extrahiert :</translation>
    </message>
    <message>
        <source>Library :</source>
        <translation>Bibliothek :</translation>
    </message>
    <message>
        <source>Extracted : %L1 of %L2 shown</source>
        <translation>Extrahiert : %L1 von %L2 gezeigt</translation>
    </message>
    <message>
        <source>Library : %L1 of %L2 shown</source>
        <translation>Bibliothek : %L1 von %L2 gezeigt</translation>
    </message>
    <message numerus="yes">
        <source>Extracted : %Ln Icons</source>
        <translation>
            <numerusform>Extrahiert : %Ln Symbol</numerusform>
            <numerusform>Extrahiert : %Ln Symbole</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Library : %Ln Icons</source>
        <translation>
            <numerusform>Bibliothek : %Ln Symbol</numerusform>
            <numerusform>Bibliothek : %Ln Symbole</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PictaroApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>PlainWords</name>
    <message>
        <source>The background colours, the window&apos;s place and the folder browsed last were not kept: the next start begins without them.</source>
        <translation>Die Hintergrundfarben, die Position des Fensters und der zuletzt besuchte Ordner wurden nicht gespeichert: Der nächste Start beginnt ohne sie.</translation>
    </message>
    <message>
        <source>its picture is cut short</source>
        <translation>sein Bild ist abgeschnitten</translation>
    </message>
    <message>
        <source>it is not an icon</source>
        <translation>es ist kein Symbol</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>es enthält kein Bild</translation>
    </message>
    <message>
        <source>its picture is stored in a form that icons do not use</source>
        <translation>sein Bild ist in einer Form gespeichert, die Symbole nicht verwenden</translation>
    </message>
    <message>
        <source>it is larger than any icon</source>
        <translation>es ist größer als jedes Symbol</translation>
    </message>
    <message>
        <source>its picture is damaged</source>
        <translation>sein Bild ist beschädigt</translation>
    </message>
    <message>
        <source>%1, icon %2 of %3</source>
        <translation>%1, Symbol %2 von %3</translation>
    </message>
    <message>
        <source>%1, icon %2</source>
        <translation>%1, Symbol %2</translation>
    </message>
    <message>
        <source>%1 cannot be opened.</source>
        <translation>%1 kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2.</source>
        <translation>%1 kann nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>%1 is not a whole collection: the file ends before the mark that closes every collection.</source>
        <translation>%1 ist keine vollständige Sammlung: Die Datei endet vor der Marke, die jede Sammlung abschließt.</translation>
    </message>
    <message>
        <source>%1 could not be read to its end.</source>
        <translation>%1 konnte nicht bis zum Ende gelesen werden.</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>Nothing on the disk was changed.</source>
        <translation>Auf dem Datenträger wurde nichts geändert.</translation>
    </message>
    <message>
        <source>%1 was not saved: the icon has no picture to save. %2</source>
        <translation>%1 wurde nicht gespeichert: Das Symbol hat kein Bild zum Speichern. %2</translation>
    </message>
    <message>
        <source>%1 was not saved. %2</source>
        <translation>%1 wurde nicht gespeichert. %2</translation>
    </message>
    <message>
        <source>%1 was not saved: %2. %3</source>
        <translation>%1 wurde nicht gespeichert: %2. %3</translation>
    </message>
    <message>
        <source>%L1 icons cannot be drawn. The first of them is %2</source>
        <translation>%L1 Symbole können nicht gezeichnet werden. Das erste davon ist %2</translation>
    </message>
    <message>
        <source>%1 is not a whole collection: it does not end with the mark that closes every collection.</source>
        <translation>%1 ist keine vollständige Sammlung: Sie endet nicht mit der Marke, die jede Sammlung abschließt.</translation>
    </message>
</context>
<context>
    <name>Saving</name>
    <message>
        <source>The icon cannot be taken at full size.</source>
        <translation>Das Symbol kann nicht in voller Größe übernommen werden.</translation>
    </message>
    <message>
        <source>%1 changed since its icons were read: extract them again.</source>
        <translation>%1 wurde geändert, seit seine Symbole gelesen wurden: Extrahieren Sie sie erneut.</translation>
    </message>
    <message>
        <source>%1: its images cannot be read.</source>
        <translation>%1: Seine Bilder können nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>Cannot store the section name &quot;%1&quot; in %2</source>
        <translation>Der Abschnittsname „%1“ kann nicht in %2 gespeichert werden</translation>
    </message>
    <message>
        <source>Cannot store the key name &quot;%1&quot; in %2</source>
        <translation>Der Schlüsselname „%1“ kann nicht in %2 gespeichert werden</translation>
    </message>
    <message>
        <source>Cannot store the value of key &quot;%1&quot; (it holds a line break) in %2</source>
        <translation>Der Wert des Schlüssels „%1“ (er enthält einen Zeilenumbruch) kann nicht in %2 gespeichert werden</translation>
    </message>
</context>
<context>
    <name>SystemIcons</name>
    <message>
        <source>%1 File</source>
        <translation>%1-Datei</translation>
    </message>
</context>
<context>
    <name>Workspace</name>
    <message>
        <source>Move Icon to library</source>
        <translation>Symbol in die Bibliothek verschieben</translation>
    </message>
    <message numerus="yes">
        <source>Move %n icons to library</source>
        <translation>
            <numerusform>%n Symbol in die Bibliothek verschieben</numerusform>
            <numerusform>%n Symbole in die Bibliothek verschieben</numerusform>
        </translation>
    </message>
    <message>
        <source>Remove Icon</source>
        <translation>Symbol entfernen</translation>
    </message>
    <message numerus="yes">
        <source>Remove %n icons</source>
        <translation>
            <numerusform>%n Symbol entfernen</numerusform>
            <numerusform>%n Symbole entfernen</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear collection</source>
        <translation>Sammlung leeren</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>  -h, --help             show this help and exit
</source>
        <translation>  -h, --help             diese Hilfe zeigen und beenden
</translation>
    </message>
    <message>
        <source>%1: unknown option %2</source>
        <translation>%1: unbekannte Option %2</translation>
    </message>
    <message>
        <source>%1: %2 needs a value</source>
        <translation>%1: %2 braucht einen Wert</translation>
    </message>
    <message>
        <source>%1: no file given</source>
        <translation>%1: keine Datei angegeben</translation>
    </message>
    <message>
        <source>--jobs takes a number from 1 to %1, not &apos;%2&apos;</source>
        <translation>--jobs nimmt eine Zahl von 1 bis %1, nicht „%2“</translation>
    </message>
    <message>
        <source>--id takes a resource id or name</source>
        <translation>--id nimmt eine Ressourcen-ID oder einen Namen</translation>
    </message>
    <message>
        <source>--json and --json-lines exclude each other</source>
        <translation>--json und --json-lines schließen einander aus</translation>
    </message>
    <message>
        <source>pictaro-cli: %1
Try &apos;pictaro-cli --help&apos; for more information.</source>
        <translation>pictaro-cli: %1
„pictaro-cli --help“ gibt weitere Informationen.</translation>
    </message>
    <message>
        <source>Usage: pictaro-cli count [OPTION]... FILE...
Print one line per file: its number of icons, a tab, the file name.
Programs, libraries (PE32, PE32+ and 16-bit NE), icon libraries and icon
files count as the program&apos;s extraction sees them; a collection file
(.ics with the collection trailer) counts the icons its records give.
A file that is none of these counts 0.

</source>
        <translation>Aufruf: pictaro-cli count [OPTION]... DATEI...
Gibt eine Zeile je Datei aus: ihre Zahl an Symbolen, einen Tabulator, den
Dateinamen. Programme, Bibliotheken (PE32, PE32+ und 16-Bit-NE),
Symbolbibliotheken und Symboldateien zählen so, wie die Extraktion des
Programms sie sieht; eine Sammlungsdatei (.ics mit dem Sammlungsabschluss)
zählt die Symbole, die ihre Datensätze ergeben. Eine andere Datei zählt 0.

</translation>
    </message>
    <message>
        <source>
Exit status: 0, or 2 when a file cannot be read (it is named on standard
error with the reason; the other files are still counted).
</source>
        <translation>
Rückgabewert: 0, oder 2, wenn eine Datei nicht gelesen werden kann (sie wird
auf der Standardfehlerausgabe mit dem Grund genannt; die anderen Dateien
werden trotzdem gezählt).
</translation>
    </message>
    <message>
        <source>Usage: pictaro-cli export FILE.ics INDEX OUT
Write record INDEX (from 0) of a collection file as OUT, by OUT&apos;s
extension: .ico its 766 bytes (the default application icon&apos;s record for
a record without an image of its own), .bmp the 32 x 32 drawing over
white, .png the 32 x 32 image with alpha. Pixels that invert the screen
under them stay as they are in the .ico, are the inverse of their colour
in the .bmp, and are transparent in the .png, since a PNG cannot hold
them. A record that is not an icon or cannot be drawn is refused. OUT is
replaced atomically: a failed write leaves it as it was.

Exit status: 0, or 2 on a usage or file error.
</source>
        <translation>Aufruf: pictaro-cli export DATEI.ics INDEX AUSGABE
Schreibt den Datensatz INDEX (ab 0) einer Sammlungsdatei als AUSGABE, nach
deren Endung: .ico seine 766 Bytes (den Datensatz des Standard-
Anwendungssymbols für einen Datensatz ohne eigenes Bild), .bmp die
32 x 32-Zeichnung auf Weiß, .png das 32 x 32-Bild mit Alphakanal. Pixel,
die den Bildschirm unter sich umkehren, bleiben in der .ico, wie sie sind,
sind in der .bmp die Umkehrung ihrer Farbe und in der .png durchsichtig,
da ein PNG sie nicht fassen kann. Ein Datensatz, der kein Symbol ist oder
sich nicht zeichnen lässt, wird abgelehnt. AUSGABE wird atomar ersetzt:
Ein fehlgeschlagenes Schreiben lässt sie, wie sie war.

Rückgabewert: 0, oder 2 bei einem Aufruf- oder Dateifehler.
</translation>
    </message>
    <message>
        <source>export: give a collection file, an index and an output file</source>
        <translation>export: geben Sie eine Sammlungsdatei, einen Index und eine Ausgabedatei an</translation>
    </message>
    <message>
        <source>export: %1 is not an index</source>
        <translation>export: %1 ist kein Index</translation>
    </message>
    <message>
        <source>export: %1 does not end in .ico, .bmp or .png</source>
        <translation>export: %1 endet nicht auf .ico, .bmp oder .png</translation>
    </message>
    <message>
        <source>has %1 records; there is no record %2</source>
        <translation>hat %1 Datensätze; es gibt keinen Datensatz %2</translation>
    </message>
    <message>
        <source>record %1: %2</source>
        <translation>Datensatz %1: %2</translation>
    </message>
    <message>
        <source>
Prints &quot;N icons from M files&quot; on standard error, and on a terminal the
progress of a run that takes longer than a second.
Exit status: 0 when icons were found, 1 (&quot;No icons found !&quot;) when none,
2 on a usage or file error (a file that cannot be read or written is
named, and the other files are still done).
</source>
        <translation>
Gibt „N Symbole aus M Dateien“ auf der Standardfehlerausgabe aus, und auf
einem Terminal den Fortschritt eines Laufs, der länger als eine Sekunde dauert.
Rückgabewert: 0, wenn Symbole gefunden wurden, 1 („Keine Symbole gefunden !“),
wenn keine, 2 bei einem Aufruf- oder Dateifehler (eine Datei, die nicht
gelesen oder geschrieben werden kann, wird genannt, und die anderen Dateien
werden trotzdem bearbeitet).
</translation>
    </message>
    <message>
        <source>%1 more images could not be written as pictures</source>
        <translation>%1 weitere Bilder konnten nicht als Bilddateien geschrieben werden</translation>
    </message>
    <message>
        <source>not decoded: the file&apos;s damaged images used up its decoding budget</source>
        <translation>nicht dekodiert: die beschädigten Bilder der Datei haben ihr Dekodierbudget aufgebraucht</translation>
    </message>
    <message>
        <source>icon %1, image %2 x %3 at %4 bpp: %5</source>
        <translation>Symbol %1, Bild %2 x %3 mit %4 bpp: %5</translation>
    </message>
    <message>
        <source>cannot create the folder: %1</source>
        <translation>der Ordner kann nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>%1 needs a folder</source>
        <translation>%1 braucht einen Ordner</translation>
    </message>
    <message>
        <source>%1 needs a file name</source>
        <translation>%1 braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--size takes a number from 1 to %1 or &apos;max&apos;, not &apos;%2&apos;</source>
        <translation>--size nimmt eine Zahl von 1 bis %1 oder „max“, nicht „%2“</translation>
    </message>
    <message>
        <source>extract: %1 needs --png</source>
        <translation>extract: %1 braucht --png</translation>
    </message>
    <message>
        <source>extract: --size and --all-sizes exclude each other</source>
        <translation>extract: --size und --all-sizes schließen einander aus</translation>
    </message>
    <message>
        <source>extract: two files are named %1; their images would share the names %1-&lt;n&gt;%2</source>
        <translation>extract: zwei Dateien heißen %1; ihre Bilder bekämen dieselben Namen %1-&lt;n&gt;%2</translation>
    </message>
    <message>
        <source>%1 icons from %2 files</source>
        <translation>%1 Symbole aus %2 Dateien</translation>
    </message>
    <message>
        <source>No icons found !</source>
        <translation>Keine Symbole gefunden !</translation>
    </message>
    <message>
        <source>cannot read the folder: %1</source>
        <translation>der Ordner kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>is the same file as the input %1; nothing was written to it</source>
        <translation>ist dieselbe Datei wie die Eingabe %1; es wurde nichts hineingeschrieben</translation>
    </message>
    <message>
        <source>Usage: pictaro-cli list [OPTION]... FILE...
Describe what each file holds. For a program, a library or an icon file:
one line per icon, its index from 0, a tab and its resource id (#100) or
name (&quot;-&quot; for an icon file), then one line per image of the icon: a tab,
width x height, a tab, bits per pixel, a tab, BMP or PNG, a tab and its
size in bytes; then a line &quot;skipped: REASON&quot; for each part of the file
that gives no icon, an icon that does not draw among them (count, extract
and the program leave out exactly those icons, and the icons after one
keep their indexes). For a collection file: one line per record, its index from
0, a tab, then width x height, a tab and bits per pixel as its bitmap
header says; &quot;default application icon&quot; for a record without an image
of its own; &quot;damaged: REASON&quot; for an icon record whose image cannot be
drawn; or &quot;unreadable&quot; for a record that is not an icon (count, extract
and the program skip exactly these). With several files, or -r, each
file&apos;s lines follow a line with its name and a colon.

</source>
        <translation>Aufruf: pictaro-cli list [OPTION]... DATEI...
Beschreibt, was jede Datei enthält. Für ein Programm, eine Bibliothek oder
eine Symboldatei: eine Zeile je Symbol, sein Index ab 0, ein Tabulator und
seine Ressourcen-ID (#100) oder sein Name (&quot;-&quot; für eine Symboldatei), dann
eine Zeile je Bild des Symbols: ein Tabulator, Breite x Höhe, ein Tabulator,
Bits pro Pixel, ein Tabulator, BMP oder PNG, ein Tabulator und seine Größe
in Bytes; dann eine Zeile &quot;skipped: GRUND&quot; für jeden Teil der Datei, der
kein Symbol ergibt, darunter ein Symbol, das sich nicht zeichnen lässt
(count, extract und das Programm lassen genau diese Symbole aus, und die
Symbole danach behalten ihre Indizes). Für eine Sammlungsdatei: eine Zeile
je Datensatz, sein Index ab 0, ein Tabulator, dann Breite x Höhe, ein
Tabulator und Bits pro Pixel, wie sein Bitmap-Kopf sie angibt;
&quot;default application icon&quot; für einen Datensatz ohne eigenes Bild;
&quot;damaged: GRUND&quot; für einen Symboldatensatz, dessen Bild sich nicht zeichnen
lässt; oder &quot;unreadable&quot; für einen Datensatz, der kein Symbol ist (count,
extract und das Programm überspringen genau diese). Bei mehreren Dateien oder
mit -r folgen die Zeilen jeder Datei einer Zeile mit ihrem Namen und einem
Doppelpunkt.

</translation>
    </message>
    <message>
        <source>
Exit status: 0, or 2 when a file cannot be read or holds nothing the tool
reads (it is named on standard error with the reason; the other files are
still listed). Files found by -r that hold nothing the tool reads are
passed over.
</source>
        <translation>
Rückgabewert: 0, oder 2, wenn eine Datei nicht gelesen werden kann oder
nichts enthält, was das Werkzeug liest (sie wird auf der Standardfehlerausgabe
mit dem Grund genannt; die anderen Dateien werden trotzdem aufgeführt). Mit -r
gefundene Dateien, die nichts enthalten, was das Werkzeug liest, werden
übergangen.
</translation>
    </message>
    <message>
        <source>not a collection file (.ics ending with the collection trailer)</source>
        <translation>keine Sammlungsdatei (.ics, die mit dem Sammlungsabschluss endet)</translation>
    </message>
    <message>
        <source>not an executable, library, icon file or collection</source>
        <translation>weder Programm noch Bibliothek, Symboldatei oder Sammlung</translation>
    </message>
    <message>
        <source>Usage: pictaro-cli COMMAND [OPTION]... ARGUMENT...
Find the icons inside Windows programs, libraries, icon files and icon
collections (.ics), and write collections, pictures and icon files.

Commands:
  count [OPTION]... FILE...          print the number of icons of each file
  extract [OPTION]... FILE...        take the icons of the files into a
                                     collection, PNG pictures or icon files
  list [OPTION]... FILE...           describe the icons and images of files
  export FILE.ics INDEX OUT          write one record as .ico, .bmp or .png
  thumbnail [-s SIZE] FILE OUT       write the picture a file manager shows
                                     for FILE as the PNG file OUT

  -h, --help                         show this help and exit

Run &apos;pictaro-cli COMMAND --help&apos; for the options of a command.
Exit status: 0 on success, 1 when extract or thumbnail finds no icon, 2 on
a usage or file error, 3 when thumbnail takes too long.
</source>
        <translation>Aufruf: pictaro-cli BEFEHL [OPTION]... ARGUMENT...
Findet die Symbole in Windows-Programmen, Bibliotheken, Symboldateien und
Symbolsammlungen (.ics) und schreibt Sammlungen, Bilder und Symboldateien.

Befehle:
  count [OPTION]... DATEI...         die Zahl der Symbole jeder Datei ausgeben
  extract [OPTION]... DATEI...       die Symbole der Dateien in eine Sammlung,
                                     PNG-Bilder oder Symboldateien übernehmen
  list [OPTION]... DATEI...          die Symbole und Bilder von Dateien
                                     beschreiben
  export DATEI.ics INDEX AUSGABE     einen Datensatz als .ico, .bmp oder .png
                                     schreiben
  thumbnail [-s GRÖSSE] DATEI AUSG.  das Bild, das ein Dateimanager für DATEI
                                     zeigt, als PNG-Datei AUSG. schreiben

  -h, --help                         diese Hilfe zeigen und beenden

„pictaro-cli BEFEHL --help“ zeigt die Optionen eines Befehls.
Rückgabewert: 0 bei Erfolg, 1, wenn extract oder thumbnail kein Symbol
findet, 2 bei einem Aufruf- oder Dateifehler, 3, wenn thumbnail zu lange
braucht.
</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
    <message>
        <source>pictaro-cli: %1 of %2 files, %3 icons</source>
        <translation>pictaro-cli: %1 von %2 Dateien, %3 Symbole</translation>
    </message>
    <message>
        <source>pictaro-cli: %1 of %2 files</source>
        <translation>pictaro-cli: %1 von %2 Dateien</translation>
    </message>
    <message>
        <source>Usage: pictaro-cli thumbnail [-s SIZE] [-t MS] FILE OUT
Write the picture a file manager shows for FILE as the PNG file OUT: for
a program, library, icon library or icon file its first icon that draws,
at SIZE x SIZE when it has an image that large, else at its largest
image&apos;s own size but at least 32 x 32 (or SIZE x SIZE when smaller); for
a collection (.ics) a sheet of its first icons, up to 3 x 3 at 32 x 32
each, made smaller to fit SIZE.

  -s, --size SIZE        the longest side in pixels, 1 to 1024 (default 128)
  -t, --time-limit MS    give up MS milliseconds after the tool&apos;s start
                         (default %2; 0: no limit)
  -h, --help             show this help and exit

Only regular files are read. The picture is made within %1 of the
tool&apos;s start (or the time limit given) or not at all. OUT is written
atomically and only when there is a picture: on any failure no file is
made, and an earlier OUT stays as it was.

Exit status: 0 when OUT was written, 1 when FILE holds no icon that draws,
2 on a usage or file error, 3 when the picture took too long.
</source>
        <translation>Aufruf: pictaro-cli thumbnail [-s GRÖSSE] [-t MS] DATEI AUSGABE
Schreibt das Bild, das ein Dateimanager für DATEI zeigt, als PNG-Datei
AUSGABE: für ein Programm, eine Bibliothek, Symbolbibliothek oder Symboldatei
ihr erstes Symbol, das sich zeichnen lässt, in GRÖSSE x GRÖSSE, wenn es ein so
großes Bild hat, sonst in der eigenen Größe seines größten Bildes, aber
mindestens 32 x 32 (oder GRÖSSE x GRÖSSE, wenn kleiner); für eine Sammlung
(.ics) einen Bogen ihrer ersten Symbole, bis zu 3 x 3 zu je 32 x 32,
verkleinert auf GRÖSSE.

  -s, --size GRÖSSE      die längste Seite in Pixeln, 1 bis 1024 (Vorgabe 128)
  -t, --time-limit MS    MS Millisekunden nach dem Start des Werkzeugs aufgeben
                         (Vorgabe %2; 0: keine Grenze)
  -h, --help             diese Hilfe zeigen und beenden

Nur gewöhnliche Dateien werden gelesen. Das Bild entsteht innerhalb von %1
nach dem Start des Werkzeugs (oder der angegebenen Zeitgrenze) oder gar nicht.
AUSGABE wird atomar und nur geschrieben, wenn es ein Bild gibt: Bei jedem
Fehler entsteht keine Datei, und eine frühere AUSGABE bleibt, wie sie war.

Rückgabewert: 0, wenn AUSGABE geschrieben wurde, 1, wenn DATEI kein Symbol
enthält, das sich zeichnen lässt, 2 bei einem Aufruf- oder Dateifehler, 3,
wenn das Bild zu lange gedauert hat.
</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>ist ein Ordner</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>no picture: %1</source>
        <translation>kein Bild: %1</translation>
    </message>
    <message>
        <source>--size takes a number from 1 to %1, not &apos;%2&apos;</source>
        <translation>--size nimmt eine Zahl von 1 bis %1, nicht „%2“</translation>
    </message>
    <message>
        <source>--time-limit takes a number of milliseconds, not &apos;%1&apos;</source>
        <translation>--time-limit nimmt eine Zahl von Millisekunden, nicht „%1“</translation>
    </message>
    <message>
        <source>thumbnail: give a file and an output file</source>
        <translation>thumbnail: geben Sie eine Datei und eine Ausgabedatei an</translation>
    </message>
    <message>
        <source>pictaro-cli: %1: no picture within %2 ms
</source>
        <translation>pictaro-cli: %1: kein Bild innerhalb von %2 ms
</translation>
    </message>
    <message>
        <source>Usage: pictaro-cli extract [OPTION]... FILE...
Take the icons of the files, in the order given, each file&apos;s icons in the
program&apos;s order. A file whose lower-cased extension is .ics and that ends
with the collection trailer is read as a collection.

  -o, --output OUT.ics   write the icons as a collection file (replaced
                         atomically: a failed write leaves it as it was;
                         when no icon is found it is not written)
      --png DIR          write each icon&apos;s 32 x 32 image with alpha as
                         DIR/&lt;file name&gt;-&lt;n&gt;.png, n the icon&apos;s index in its
                         file as list shows it; pixels that invert the
                         screen under them are transparent there, since a
                         PNG cannot hold them (--ico keeps them)
      --size N|max       with --png: the picture for N x N (the image of
                         that size with the most colours, else the
                         smallest larger image, else the largest smaller
                         one, scaled), or the largest image at its own
                         size (max); 32 when not given
      --all-sizes        with --png: every image of each icon as it is, as
                         DIR/&lt;file name&gt;-&lt;n&gt;-&lt;width&gt;x&lt;height&gt;-&lt;bits&gt;.png
      --ico DIR          write each icon with all its images, as stored,
                         as the icon file DIR/&lt;file name&gt;-&lt;n&gt;.ico
</source>
        <translation>Aufruf: pictaro-cli extract [OPTION]... DATEI...
Nimmt die Symbole der Dateien in der angegebenen Reihenfolge, die Symbole
jeder Datei in der Reihenfolge des Programms. Eine Datei, deren Endung in
Kleinbuchstaben .ics ist und die mit dem Sammlungsabschluss endet, wird als
Sammlung gelesen.

  -o, --output OUT.ics   die Symbole als Sammlungsdatei schreiben (atomar
                         ersetzt: ein fehlgeschlagenes Schreiben lässt sie,
                         wie sie war; ohne gefundene Symbole wird sie nicht
                         geschrieben)
      --png DIR          das 32 x 32-Bild jedes Symbols mit Alphakanal als
                         DIR/&lt;file name&gt;-&lt;n&gt;.png schreiben, n der Index des
                         Symbols in seiner Datei, wie list ihn zeigt; Pixel,
                         die den Bildschirm unter sich umkehren, sind dort
                         durchsichtig, da ein PNG sie nicht fassen kann
                         (--ico behält sie)
      --size N|max       mit --png: das Bild für N x N (das Bild dieser Größe
                         mit den meisten Farben, sonst das kleinste größere
                         Bild, sonst das größte kleinere, skaliert) oder das
                         größte Bild in seiner eigenen Größe (max); 32, wenn
                         nicht angegeben
      --all-sizes        mit --png: jedes Bild jedes Symbols, wie es ist, als
                         DIR/&lt;file name&gt;-&lt;n&gt;-&lt;width&gt;x&lt;height&gt;-&lt;bits&gt;.png
      --ico DIR          jedes Symbol mit allen seinen Bildern, wie
                         gespeichert, als Symboldatei DIR/&lt;file name&gt;-&lt;n&gt;.ico
                         schreiben
</translation>
    </message>
    <message>
        <source>  -r, --recursive        walk the folders given and the folders inside them
                         (output names keep the path below the folder given);
                         links to folders met on the way are not followed
      --follow           with -r, follow links to folders too, each folder
                         once
  -j, --jobs N           work on N files at once (default: one per processor);
                         the output is the same for every N
      --id ID            only the icons whose resource id (a number) or
                         name is ID; may be given more than once
      --json             answer in JSON on standard output (see the manual)
      --json-lines       answer in JSON Lines: one line per file as it is
                         done, then one line of totals, so that the answers
                         of separate runs concatenate
</source>
        <translation>  -r, --recursive        die angegebenen Ordner und alle Ordner darin durchgehen
                         (Ausgabenamen behalten den Pfad unter dem Ordner);
                         Verknüpfungen auf Ordner unterwegs werden nicht verfolgt
      --follow           mit -r auch Verknüpfungen auf Ordner folgen, jeden
                         Ordner einmal
  -j, --jobs N           N Dateien gleichzeitig bearbeiten (Vorgabe: eine je
                         Prozessor); die Ausgabe ist für jedes N dieselbe
      --id ID            nur die Symbole, deren Ressourcen-ID (eine Zahl)
                         oder Name ID ist; auch mehrmals anzugeben
      --json             Antwort in JSON auf der Standardausgabe (siehe
                         Handbuch)
      --json-lines       Antwort in JSON Lines: eine Zeile je Datei, sobald
                         sie fertig ist, dann eine Zeile mit den Summen, so
                         dass sich die Antworten mehrerer Läufe aneinander-
                         hängen lassen
</translation>
    </message>
    <message>
        <source>Names are printed as their bytes, except that control characters show as
\xHH (C1 characters as \u00HH), so that each name stays on its line;
--json and --json-lines give every name exactly.

</source>
        <translation>Namen werden als ihre Bytes ausgegeben, nur Steuerzeichen erscheinen als
\xHH (C1-Zeichen als \u00HH), damit jeder Name auf seiner Zeile bleibt;
--json und --json-lines geben jeden Namen genau wieder.

</translation>
    </message>
    <message>
        <source>
Budgets of one input: the images decoded for it, %1 million pixels;
the pictures and icon files extract writes of it, %2 MB. An input that
reaches one is named on standard error with what was left out, and the
run goes on with the next (exit status 2).
</source>
        <translation>
Budgets einer Eingabe: die für sie dekodierten Bilder, %1 Millionen Pixel;
die Bilder und Symboldateien, die extract aus ihr schreibt, %2 MB. Eine
Eingabe, die eines erreicht, wird auf der Standardfehlerausgabe mit dem
Ausgelassenen genannt, und der Lauf geht mit der nächsten weiter
(Rückgabewert 2).
</translation>
    </message>
    <message>
        <source>pictaro-cli: cannot write to standard output: %1</source>
        <translation>pictaro-cli: Die Standardausgabe kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>its pictures and icon files reached the %1 MB that one input may write; the rest were not written</source>
        <translation>seine Bilder und Symboldateien erreichten die %1 MB, die eine Eingabe schreiben darf; die übrigen wurden nicht geschrieben</translation>
    </message>
    <message>
        <source>its images reached the %1 million pixels that one input may decode; the icons past them are left out</source>
        <translation>seine Bilder erreichten die %1 Millionen Pixel, die eine Eingabe dekodieren darf; die Symbole danach fehlen</translation>
    </message>
    <message>
        <source>is also the name of a file that %1 writes; nothing was written</source>
        <translation>ist auch der Name einer Datei, die %1 schreibt; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>%1 entries skipped: neither files nor folders, links to folders, or links that loop</source>
        <translation>%1 Einträge übersprungen: weder Dateien noch Ordner, Verknüpfungen auf Ordner, oder Verknüpfungen im Kreis</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Usage: pictaro [FILE]...
Show the icons inside Windows programs, libraries and icon files, and gather
them into icon collections (.ics). Collections named are added to the
library; the icons of every other file are extracted.
</source>
        <translation>Aufruf: pictaro [DATEI]...
Zeigt die Symbole in Windows-Programmen, Bibliotheken und Symboldateien und
sammelt sie in Symbolsammlungen (.ics). Genannte Sammlungen werden der
Bibliothek hinzugefügt; die Symbole jeder anderen Datei werden extrahiert.
</translation>
    </message>
    <message>
        <source>pictaro: unknown option &apos;%1&apos;</source>
        <translation>pictaro: unbekannte Option „%1“</translation>
    </message>
</context>
</TS>
