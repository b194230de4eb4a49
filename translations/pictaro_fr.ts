<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutBox</name>
    <message>
        <source>About ...</source>
        <translation>À propos ...</translation>
    </message>
    <message>
        <source>No help page is installed</source>
        <translation>Aucune page d&apos;aide n&apos;est installée</translation>
    </message>
    <message>
        <source>The help page: %1</source>
        <translation>La page d&apos;aide : %1</translation>
    </message>
    <message>
        <source>Free software for everyone</source>
        <translation>Logiciel libre pour tous</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Help page:</source>
        <translation>Page d&apos;aide :</translation>
    </message>
    <message>
        <source>not installed</source>
        <translation>non installée</translation>
    </message>
    <message>
        <source>No help page is installed.</source>
        <translation>Aucune page d&apos;aide n&apos;est installée.</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>replaced by another file meanwhile</source>
        <translation>remplacé entre-temps par un autre fichier</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Impossible d&apos;ouvrir le fichier %1</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Impossible de créer le fichier %1</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Erreur de lecture</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Erreur d&apos;écriture</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Impossible d&apos;écrire dans %1</translation>
    </message>
    <message>
        <source>Icon image is not valid</source>
        <translation>L&apos;image de l&apos;icône n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>L&apos;image bitmap n&apos;est pas valide</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>est un dossier</translation>
    </message>
    <message>
        <source>the link %1 was made by another user in a shared folder</source>
        <translation>le lien %1 a été créé par un autre utilisateur dans un dossier partagé</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Le dossier %1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>Le fichier %1 n&apos;existe pas.</translation>
    </message>
</context>
<context>
    <name>FileListView</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Date Time</source>
        <translation>Date Heure</translation>
    </message>
    <message>
        <source>This folder cannot be read: %1.</source>
        <translation>Ce dossier ne peut pas être lu : %1.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>en</source>
        <comment>The language code of the help page written in this translation&apos;s language</comment>
        <translation>fr</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Cannot open %1: no program to open it was found.</source>
        <translation>Impossible d&apos;ouvrir %1 : aucun programme pour l&apos;ouvrir n&apos;a été trouvé.</translation>
    </message>
</context>
<context>
    <name>IconDetails</name>
    <message numerus="yes">
        <source>%n images, %1 x %2 to %3 x %4</source>
        <translation>
            <numerusform>%n image, %1 x %2 à %3 x %4</numerusform>
            <numerusform>%n images, %1 x %2 à %3 x %4</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>where an icon came from: its images</comment>
        <translation>%1 : %2</translation>
    </message>
    <message numerus="yes">
        <source>%n images:</source>
        <translation>
            <numerusform>%n image :</numerusform>
            <numerusform>%n images :</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n colours</source>
        <translation>
            <numerusform>%n couleur</numerusform>
            <numerusform>%n couleurs</numerusform>
        </translation>
    </message>
    <message>
        <source>true colour with alpha</source>
        <translation>couleurs vraies avec alpha</translation>
    </message>
    <message>
        <source>true colour</source>
        <translation>couleurs vraies</translation>
    </message>
    <message numerus="yes">
        <source>%n bits a pixel</source>
        <translation>
            <numerusform>%n bit par pixel</numerusform>
            <numerusform>%n bits par pixel</numerusform>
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
        <translation>bitmap</translation>
    </message>
    <message>
        <source>%1, icon %2</source>
        <translation>%1, icône %2</translation>
    </message>
    <message>
        <source>%1, resource %2</source>
        <translation>%1, ressource %2</translation>
    </message>
    <message>
        <source>Its file changed since the icon was read: the window holds it at 32 x 32 only.</source>
        <translation>Son fichier a changé depuis la lecture de l’icône : la fenêtre ne la garde qu’en 32 x 32.</translation>
    </message>
    <message>
        <source>%1, record %2</source>
        <translation>%1, enregistrement %2</translation>
    </message>
    <message>
        <source>An icon read from a collection</source>
        <translation>Une icône lue dans une collection</translation>
    </message>
</context>
<context>
    <name>IconDragData</name>
    <message>
        <source>Files for the first %1 of %2 icons only: a drag gives at most %3 files or %4 MB</source>
        <translation>Fichiers pour les %1 premières icônes sur %2 seulement : un glisser donne au plus %3 fichiers ou %4 Mo</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Icons</source>
        <translation>Icônes</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Use right mouse button to reach program functions !</source>
        <translation>Utilisez le bouton droit de la souris pour atteindre les fonctions du programme !</translation>
    </message>
    <message>
        <source>Stop reading icons (Esc)</source>
        <translation>Arrêter la lecture des icônes (Échap)</translation>
    </message>
    <message>
        <source>Help ...</source>
        <translation>Aide ...</translation>
    </message>
    <message>
        <source>About ...</source>
        <translation>À propos ...</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Quitter le programme</translation>
    </message>
    <message>
        <source>&amp;New collection</source>
        <translation>&amp;Nouvelle collection</translation>
    </message>
    <message>
        <source>Extract icons and create a new collection</source>
        <translation>Extraire les icônes et créer une nouvelle collection</translation>
    </message>
    <message>
        <source>&amp;Add icons</source>
        <translation>&amp;Ajouter les icônes</translation>
    </message>
    <message>
        <source>Extract icons and add them to the current collection</source>
        <translation>Extraire les icônes et les ajouter à la collection courante</translation>
    </message>
    <message>
        <source>&amp;Select all</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Select all files</source>
        <translation>Sélectionner tous les fichiers</translation>
    </message>
    <message>
        <source>&amp;Unselect all</source>
        <translation>Tout &amp;désélectionner</translation>
    </message>
    <message>
        <source>Unselect all files</source>
        <translation>Désélectionner tous les fichiers</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>Actualise&amp;r</translation>
    </message>
    <message>
        <source>Update file list box</source>
        <translation>Mettre à jour la liste des fichiers</translation>
    </message>
    <message>
        <source>&amp;Help ...</source>
        <translation>Aid&amp;e ...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;View ...</source>
        <translation>&amp;Afficher ...</translation>
    </message>
    <message>
        <source>View (stretched) icon ...</source>
        <translation>Afficher l&apos;icône (agrandie) ...</translation>
    </message>
    <message>
        <source>&amp;Remove Icon</source>
        <translation>&amp;Retirer l&apos;icône</translation>
    </message>
    <message>
        <source>Remove icon</source>
        <translation>Retirer l&apos;icône</translation>
    </message>
    <message>
        <source>&amp;Move Icon to library</source>
        <translation>Déplacer l&apos;icône vers la &amp;bibliothèque</translation>
    </message>
    <message>
        <source>Move Icon to icon library - use also Drag &amp;&amp; Drop</source>
        <translation>Déplacer l&apos;icône vers la bibliothèque d&apos;icônes - aussi par glisser-déposer</translation>
    </message>
    <message>
        <source>&amp;Copy Icon to clipboard</source>
        <translation>&amp;Copier l&apos;icône dans le presse-papiers</translation>
    </message>
    <message>
        <source>Copy icon to clipboard</source>
        <translation>Copier l&apos;icône dans le presse-papiers</translation>
    </message>
    <message>
        <source>Save Icon as *.&amp;ICO ...</source>
        <translation>Enregistrer l&apos;icône en *.&amp;ICO ...</translation>
    </message>
    <message>
        <source>Save icon as ... icon</source>
        <translation>Enregistrer l&apos;icône sous ... icône</translation>
    </message>
    <message>
        <source>Save Icon as *.&amp;BMP ...</source>
        <translation>Enregistrer l&apos;icône en *.B&amp;MP ...</translation>
    </message>
    <message>
        <source>Save icon as ... bitmap</source>
        <translation>Enregistrer l&apos;icône sous ... bitmap</translation>
    </message>
    <message>
        <source>&amp;Open collection ...</source>
        <translation>&amp;Ouvrir une collection ...</translation>
    </message>
    <message>
        <source>Open another icon collection</source>
        <translation>Ouvrir une autre collection d&apos;icônes</translation>
    </message>
    <message>
        <source>&amp;Add collection ...</source>
        <translation>Ajouter une co&amp;llection ...</translation>
    </message>
    <message>
        <source>Open another icon collection and add the icons to the current collection</source>
        <translation>Ouvrir une autre collection d&apos;icônes et ajouter ses icônes à la collection courante</translation>
    </message>
    <message>
        <source>&amp;Save collection ...</source>
        <translation>Enregistrer la collectio&amp;n ...</translation>
    </message>
    <message>
        <source>Save all icons as an icon library</source>
        <translation>Enregistrer toutes les icônes comme bibliothèque d&apos;icônes</translation>
    </message>
    <message>
        <source>Clear co&amp;llection</source>
        <translation>&amp;Vider la collection</translation>
    </message>
    <message>
        <source>Remove all icons</source>
        <translation>Retirer toutes les icônes</translation>
    </message>
    <message>
        <source>Backgro&amp;und color ...</source>
        <translation>Couleur de &amp;fond ...</translation>
    </message>
    <message>
        <source>Select background color</source>
        <translation>Choisir la couleur de fond</translation>
    </message>
    <message>
        <source>S&amp;et default background</source>
        <translation>Rétablir le fon&amp;d par défaut</translation>
    </message>
    <message>
        <source>Set default background color</source>
        <translation>Rétablir la couleur de fond par défaut</translation>
    </message>
    <message>
        <source>Save Icon Collection as ...</source>
        <translation>Enregistrer la collection d&apos;icônes sous ...</translation>
    </message>
    <message>
        <source>Icon Collection (*.ics)</source>
        <translation>Collection d&apos;icônes (*.ics)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Open Icon Collection ...</source>
        <translation>Ouvrir une collection d&apos;icônes ...</translation>
    </message>
    <message>
        <source>Save Icon as ...</source>
        <translation>Enregistrer l&apos;icône sous ...</translation>
    </message>
    <message>
        <source>Bitmap, Icon (*.bmp *.ico)</source>
        <translation>Bitmap, icône (*.bmp *.ico)</translation>
    </message>
    <message>
        <source>No icons found !</source>
        <translation>Aucune icône trouvée !</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existe déjà.
Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>Icon (*.ico)</source>
        <translation>Icône (*.ico)</translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Icons are still being read into this panel. Wait until they are all in, or press Esc to stop.</source>
        <translation>Des icônes sont encore en cours de lecture dans ce panneau. Attendez qu&apos;elles soient toutes là, ou appuyez sur Échap pour arrêter.</translation>
    </message>
    <message>
        <source>The panels hold as many icons as this machine allows (%L1 icons or %L2 MB). The icons after them were not added.</source>
        <translation>Les panneaux contiennent autant d&apos;icônes que cette machine le permet (%L1 icônes ou %L2 Mo). Les icônes suivantes n&apos;ont pas été ajoutées.</translation>
    </message>
    <message>
        <source>Reading icons ...</source>
        <translation>Lecture des icônes ...</translation>
    </message>
    <message>
        <source>file %L1 of %L2: %3</source>
        <translation>fichier %L1 sur %L2 : %3</translation>
    </message>
    <message>
        <source>Welcome to the Pictaro - this is your first program start !
<byte value="xd"/>
<byte value="xd"/>Please use the right mouse button to activate the menus.
<byte value="xd"/></source>
        <translation>Bienvenue dans Pictaro - c&apos;est le premier démarrage du programme !
<byte value="xd"/>
<byte value="xd"/>Utilisez le bouton droit de la souris pour ouvrir les menus.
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
        <translation>Icône avec toutes les images de son fichier (*.ico)</translation>
    </message>
    <message>
        <source>PNG of its largest image (*.png)</source>
        <translation>PNG de sa plus grande image (*.png)</translation>
    </message>
    <message>
        <source>only at 32 x 32: its file changed since the icon was read</source>
        <translation>seulement en 32 x 32 : son fichier a changé depuis la lecture de l&apos;icône</translation>
    </message>
    <message>
        <source>only at 32 x 32: an icon read from a collection keeps no other size</source>
        <translation>seulement en 32 x 32 : une icône lue dans une collection n&apos;a pas d&apos;autre taille</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a menu item&apos;s hint and why it says more</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>Ann&amp;uler</translation>
    </message>
    <message>
        <source>Undo the last change to the panels</source>
        <translation>Annuler la dernière modification des panneaux</translation>
    </message>
    <message>
        <source>Re&amp;do</source>
        <translation>Ré&amp;tablir</translation>
    </message>
    <message>
        <source>Redo the change last undone</source>
        <translation>Rétablir la dernière modification annulée</translation>
    </message>
    <message>
        <source>New collection</source>
        <translation>Nouvelle collection</translation>
    </message>
    <message>
        <source>Add icons</source>
        <translation>Ajouter les icônes</translation>
    </message>
    <message>
        <source>Open collection</source>
        <translation>Ouvrir une collection</translation>
    </message>
    <message>
        <source>Add collection</source>
        <translation>Ajouter une collection</translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation>Annuler : %1</translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation>Rétablir : %1</translation>
    </message>
    <message>
        <source>Save the changes to the library?</source>
        <translation>Enregistrer les modifications de la bibliothèque ?</translation>
    </message>
    <message>
        <source>%1: %2 icons</source>
        <translation>%1 : %2 icônes</translation>
    </message>
    <message>
        <source>Find: shows only the icons whose file or resource name holds the text; Escape shows all again</source>
        <translation>Rechercher : ne montre que les icônes dont le nom de fichier ou de ressource contient le texte ; Échap les montre toutes</translation>
    </message>
    <message>
        <source>Find in file and resource names</source>
        <translation>Chercher dans les noms de fichier et de ressource</translation>
    </message>
    <message>
        <source>Add dropped icons</source>
        <translation>Ajouter les icônes déposées</translation>
    </message>
    <message numerus="yes">
        <source>Stopped reading %1: %Ln icons kept</source>
        <translation>
            <numerusform>Lecture de %1 arrêtée : %Ln icône gardée</numerusform>
            <numerusform>Lecture de %1 arrêtée : %Ln icônes gardées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped after file %L1 of %L2: %Ln icons kept</source>
        <translation>
            <numerusform>Arrêté après le fichier %L1 sur %L2 : %Ln icône gardée</numerusform>
            <numerusform>Arrêté après le fichier %L1 sur %L2 : %Ln icônes gardées</numerusform>
        </translation>
    </message>
    <message>
        <source>Save the icons in the folder ...</source>
        <translation>Enregistrer les icônes dans le dossier ...</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>The message &quot;%1&quot; does not fit its arguments</source>
        <translation>Le message « %1 » ne correspond pas à ses arguments</translation>
    </message>
</context>
<context>
    <name>PanelGrid</name>
    <message>
        <source>Extracted :</source>
        <translation>Extraites :</translation>
    </message>
    <message>
        <source>Library :</source>
        <translation>Bibliothèque :</translation>
    </message>
    <message>
        <source>Extracted : %L1 of %L2 shown</source>
        <translation>Extraites : %L1 sur %L2 montrées</translation>
    </message>
    <message>
        <source>Library : %L1 of %L2 shown</source>
        <translation>Bibliothèque : %L1 sur %L2 montrées</translation>
    </message>
    <message numerus="yes">
        <source>Extracted : %Ln Icons</source>
        <translation>
            <numerusform>Extraites : %Ln icône</numerusform>
            <numerusform>Extraites : %Ln icônes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Library : %Ln Icons</source>
        <translation>
            <numerusform>Bibliothèque : %Ln icône</numerusform>
            <numerusform>Bibliothèque : %Ln icônes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PictaroApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>PlainWords</name>
    <message>
        <source>The background colours, the window&apos;s place and the folder browsed last were not kept: the next start begins without them.</source>
        <translation>Les couleurs de fond, la position de la fenêtre et le dernier dossier parcouru n&apos;ont pas été conservés : le prochain démarrage se fera sans eux.</translation>
    </message>
    <message>
        <source>its picture is cut short</source>
        <translation>son image est tronquée</translation>
    </message>
    <message>
        <source>it is not an icon</source>
        <translation>ce n&apos;est pas une icône</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>elle ne contient aucune image</translation>
    </message>
    <message>
        <source>its picture is stored in a form that icons do not use</source>
        <translation>son image est enregistrée sous une forme que les icônes n&apos;utilisent pas</translation>
    </message>
    <message>
        <source>it is larger than any icon</source>
        <translation>elle est plus grande que toute icône</translation>
    </message>
    <message>
        <source>its picture is damaged</source>
        <translation>son image est endommagée</translation>
    </message>
    <message>
        <source>%1, icon %2 of %3</source>
        <translation>%1, icône %2 sur %3</translation>
    </message>
    <message>
        <source>%1, icon %2</source>
        <translation>%1, icône %2</translation>
    </message>
    <message>
        <source>%1 cannot be opened.</source>
        <translation>%1 ne peut pas être ouvert.</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2.</source>
        <translation>%1 ne peut pas être ouvert : %2.</translation>
    </message>
    <message>
        <source>%1 is not a whole collection: the file ends before the mark that closes every collection.</source>
        <translation>%1 n&apos;est pas une collection complète : le fichier se termine avant la marque qui clôt toute collection.</translation>
    </message>
    <message>
        <source>%1 could not be read to its end.</source>
        <translation>%1 n&apos;a pas pu être lu jusqu&apos;au bout.</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1 : %2.</translation>
    </message>
    <message>
        <source>Nothing on the disk was changed.</source>
        <translation>Rien n&apos;a été modifié sur le disque.</translation>
    </message>
    <message>
        <source>%1 was not saved: the icon has no picture to save. %2</source>
        <translation>%1 n&apos;a pas été enregistré : l&apos;icône n&apos;a pas d&apos;image à enregistrer. %2</translation>
    </message>
    <message>
        <source>%1 was not saved. %2</source>
        <translation>%1 n&apos;a pas été enregistré. %2</translation>
    </message>
    <message>
        <source>%1 was not saved: %2. %3</source>
        <translation>%1 n&apos;a pas été enregistré : %2. %3</translation>
    </message>
    <message>
        <source>%L1 icons cannot be drawn. The first of them is %2</source>
        <translation>%L1 icônes ne peuvent pas être dessinées. La première est %2</translation>
    </message>
    <message>
        <source>%1 is not a whole collection: it does not end with the mark that closes every collection.</source>
        <translation>%1 n&apos;est pas une collection complète : il ne se termine pas par la marque qui clôt toute collection.</translation>
    </message>
</context>
<context>
    <name>Saving</name>
    <message>
        <source>The icon cannot be taken at full size.</source>
        <translation>L&apos;icône ne peut pas être reprise en taille réelle.</translation>
    </message>
    <message>
        <source>%1 changed since its icons were read: extract them again.</source>
        <translation>%1 a changé depuis la lecture de ses icônes : extrayez-les à nouveau.</translation>
    </message>
    <message>
        <source>%1: its images cannot be read.</source>
        <translation>%1 : ses images ne peuvent pas être lues.</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>Cannot store the section name &quot;%1&quot; in %2</source>
        <translation>Impossible d&apos;enregistrer le nom de section « %1 » dans %2</translation>
    </message>
    <message>
        <source>Cannot store the key name &quot;%1&quot; in %2</source>
        <translation>Impossible d&apos;enregistrer le nom de clé « %1 » dans %2</translation>
    </message>
    <message>
        <source>Cannot store the value of key &quot;%1&quot; (it holds a line break) in %2</source>
        <translation>Impossible d&apos;enregistrer la valeur de la clé « %1 » (elle contient un saut de ligne) dans %2</translation>
    </message>
</context>
<context>
    <name>SystemIcons</name>
    <message>
        <source>%1 File</source>
        <translation>Fichier %1</translation>
    </message>
</context>
<context>
    <name>Workspace</name>
    <message>
        <source>Move Icon to library</source>
        <translation>Déplacer l&apos;icône vers la bibliothèque</translation>
    </message>
    <message numerus="yes">
        <source>Move %n icons to library</source>
        <translation>
            <numerusform>Déplacer %n icône vers la bibliothèque</numerusform>
            <numerusform>Déplacer %n icônes vers la bibliothèque</numerusform>
        </translation>
    </message>
    <message>
        <source>Remove Icon</source>
        <translation>Retirer l&apos;icône</translation>
    </message>
    <message numerus="yes">
        <source>Remove %n icons</source>
        <translation>
            <numerusform>Retirer %n icône</numerusform>
            <numerusform>Retirer %n icônes</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear collection</source>
        <translation>Vider la collection</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>  -h, --help             show this help and exit
</source>
        <translation>  -h, --help             afficher cette aide et quitter
</translation>
    </message>
    <message>
        <source>%1: unknown option %2</source>
        <translation>%1 : option inconnue %2</translation>
    </message>
    <message>
        <source>%1: %2 needs a value</source>
        <translation>%1 : %2 demande une valeur</translation>
    </message>
    <message>
        <source>%1: no file given</source>
        <translation>%1 : aucun fichier donné</translation>
    </message>
    <message>
        <source>--jobs takes a number from 1 to %1, not &apos;%2&apos;</source>
        <translation>--jobs prend un nombre de 1 à %1, pas « %2 »</translation>
    </message>
    <message>
        <source>--id takes a resource id or name</source>
        <translation>--id prend un identifiant ou un nom de ressource</translation>
    </message>
    <message>
        <source>--json and --json-lines exclude each other</source>
        <translation>--json et --json-lines s&apos;excluent mutuellement</translation>
    </message>
    <message>
        <source>pictaro-cli: %1
Try &apos;pictaro-cli --help&apos; for more information.</source>
        <translation>pictaro-cli : %1
Essayez « pictaro-cli --help » pour plus d&apos;informations.</translation>
    </message>
    <message>
        <source>Usage: pictaro-cli count [OPTION]... FILE...
Print one line per file: its number of icons, a tab, the file name.
Programs, libraries (PE32, PE32+ and 16-bit NE), icon libraries and icon
files count as the program&apos;s extraction sees them; a collection file
(.ics with the collection trailer) counts the icons its records give.
A file that is none of these counts 0.

</source>
        <translation>Usage : pictaro-cli count [OPTION]... FICHIER...
Affiche une ligne par fichier : son nombre d&apos;icônes, une tabulation, le nom
du fichier. Les programmes, bibliothèques (PE32, PE32+ et NE 16 bits),
bibliothèques d&apos;icônes et fichiers d&apos;icônes comptent comme l&apos;extraction du
programme les voit ; un fichier de collection (.ics avec la marque de fin de
collection) compte les icônes que donnent ses enregistrements. Tout autre
fichier compte 0.

</translation>
    </message>
    <message>
        <source>
Exit status: 0, or 2 when a file cannot be read (it is named on standard
error with the reason; the other files are still counted).
</source>
        <translation>
Code de sortie : 0, ou 2 si un fichier ne peut pas être lu (il est nommé sur
la sortie d&apos;erreur avec la raison ; les autres fichiers sont quand même
comptés).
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
        <translation>Usage : pictaro-cli export FICHIER.ics INDEX SORTIE
Écrit l&apos;enregistrement INDEX (à partir de 0) d&apos;un fichier de collection dans
SORTIE, selon l&apos;extension de SORTIE : .ico ses 766 octets (l&apos;enregistrement
de l&apos;icône d&apos;application par défaut pour un enregistrement sans image
propre), .bmp le dessin 32 x 32 sur fond blanc, .png l&apos;image 32 x 32 avec
alpha. Les pixels qui inversent l&apos;écran sous eux restent tels quels dans le
.ico, sont l&apos;inverse de leur couleur dans le .bmp et sont transparents dans
le .png, car un PNG ne peut pas les contenir. Un enregistrement qui n&apos;est
pas une icône ou ne peut pas être dessiné est refusé. SORTIE est remplacé de
façon atomique : une écriture qui échoue le laisse tel qu&apos;il était.

Code de sortie : 0, ou 2 en cas d&apos;erreur d&apos;utilisation ou de fichier.
</translation>
    </message>
    <message>
        <source>export: give a collection file, an index and an output file</source>
        <translation>export : donnez un fichier de collection, un index et un fichier de sortie</translation>
    </message>
    <message>
        <source>export: %1 is not an index</source>
        <translation>export : %1 n&apos;est pas un index</translation>
    </message>
    <message>
        <source>export: %1 does not end in .ico, .bmp or .png</source>
        <translation>export : %1 ne se termine pas par .ico, .bmp ou .png</translation>
    </message>
    <message>
        <source>has %1 records; there is no record %2</source>
        <translation>a %1 enregistrements ; il n&apos;y a pas d&apos;enregistrement %2</translation>
    </message>
    <message>
        <source>record %1: %2</source>
        <translation>enregistrement %1 : %2</translation>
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
Affiche « N icônes de M fichiers » sur la sortie d&apos;erreur, et sur un terminal
la progression d&apos;une exécution qui dure plus d&apos;une seconde.
Code de sortie : 0 si des icônes ont été trouvées, 1 (« Aucune icône
trouvée ! ») sinon, 2 en cas d&apos;erreur d&apos;utilisation ou de fichier (un fichier
qui ne peut pas être lu ou écrit est nommé, et les autres fichiers sont quand
même traités).
</translation>
    </message>
    <message>
        <source>%1 more images could not be written as pictures</source>
        <translation>%1 images de plus n&apos;ont pas pu être écrites comme images</translation>
    </message>
    <message>
        <source>not decoded: the file&apos;s damaged images used up its decoding budget</source>
        <translation>non décodée : les images endommagées du fichier ont épuisé son budget de décodage</translation>
    </message>
    <message>
        <source>icon %1, image %2 x %3 at %4 bpp: %5</source>
        <translation>icône %1, image %2 x %3 à %4 bpp : %5</translation>
    </message>
    <message>
        <source>cannot create the folder: %1</source>
        <translation>impossible de créer le dossier : %1</translation>
    </message>
    <message>
        <source>%1 needs a folder</source>
        <translation>%1 demande un dossier</translation>
    </message>
    <message>
        <source>%1 needs a file name</source>
        <translation>%1 demande un nom de fichier</translation>
    </message>
    <message>
        <source>--size takes a number from 1 to %1 or &apos;max&apos;, not &apos;%2&apos;</source>
        <translation>--size prend un nombre de 1 à %1 ou « max », pas « %2 »</translation>
    </message>
    <message>
        <source>extract: %1 needs --png</source>
        <translation>extract : %1 demande --png</translation>
    </message>
    <message>
        <source>extract: --size and --all-sizes exclude each other</source>
        <translation>extract : --size et --all-sizes s&apos;excluent mutuellement</translation>
    </message>
    <message>
        <source>extract: two files are named %1; their images would share the names %1-&lt;n&gt;%2</source>
        <translation>extract : deux fichiers se nomment %1 ; leurs images partageraient les noms %1-&lt;n&gt;%2</translation>
    </message>
    <message>
        <source>%1 icons from %2 files</source>
        <translation>%1 icônes de %2 fichiers</translation>
    </message>
    <message>
        <source>No icons found !</source>
        <translation>Aucune icône trouvée !</translation>
    </message>
    <message>
        <source>cannot read the folder: %1</source>
        <translation>impossible de lire le dossier : %1</translation>
    </message>
    <message>
        <source>is the same file as the input %1; nothing was written to it</source>
        <translation>est le même fichier que l&apos;entrée %1 ; rien n&apos;y a été écrit</translation>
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
        <translation>Usage : pictaro-cli list [OPTION]... FICHIER...
Décrit ce que contient chaque fichier. Pour un programme, une bibliothèque ou
un fichier d&apos;icônes : une ligne par icône, son index à partir de 0, une
tabulation et son identifiant de ressource (#100) ou son nom (&quot;-&quot; pour un
fichier d&apos;icônes), puis une ligne par image de l&apos;icône : une tabulation,
largeur x hauteur, une tabulation, bits par pixel, une tabulation, BMP ou PNG,
une tabulation et sa taille en octets ; puis une ligne &quot;skipped: RAISON&quot; pour
chaque partie du fichier qui ne donne pas d&apos;icône, dont une icône qui ne se
dessine pas (count, extract et le programme omettent exactement ces icônes, et
les icônes suivantes gardent leurs index). Pour un fichier de collection : une
ligne par enregistrement, son index à partir de 0, une tabulation, puis
largeur x hauteur, une tabulation et bits par pixel selon son en-tête bitmap ;
&quot;default application icon&quot; pour un enregistrement sans image propre ;
&quot;damaged: RAISON&quot; pour un enregistrement d&apos;icône dont l&apos;image ne peut pas être
dessinée ; ou &quot;unreadable&quot; pour un enregistrement qui n&apos;est pas une icône
(count, extract et le programme ignorent exactement ceux-là). Avec plusieurs
fichiers, ou -r, les lignes de chaque fichier suivent une ligne avec son nom
et deux-points.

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
Code de sortie : 0, ou 2 si un fichier ne peut pas être lu ou ne contient rien
que l&apos;outil lise (il est nommé sur la sortie d&apos;erreur avec la raison ; les
autres fichiers sont quand même décrits). Les fichiers trouvés par -r qui ne
contiennent rien que l&apos;outil lise sont passés.
</translation>
    </message>
    <message>
        <source>not a collection file (.ics ending with the collection trailer)</source>
        <translation>n&apos;est pas un fichier de collection (.ics se terminant par la marque de fin de collection)</translation>
    </message>
    <message>
        <source>not an executable, library, icon file or collection</source>
        <translation>n&apos;est ni un exécutable, ni une bibliothèque, ni un fichier d&apos;icônes, ni une collection</translation>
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
        <translation>Usage : pictaro-cli COMMANDE [OPTION]... ARGUMENT...
Trouve les icônes dans les programmes, bibliothèques, fichiers d&apos;icônes et
collections d&apos;icônes (.ics) Windows, et écrit des collections, des images et
des fichiers d&apos;icônes.

Commandes :
  count [OPTION]... FICHIER...       afficher le nombre d&apos;icônes de chaque
                                     fichier
  extract [OPTION]... FICHIER...     prendre les icônes des fichiers dans une
                                     collection, des images PNG ou des
                                     fichiers d&apos;icônes
  list [OPTION]... FICHIER...        décrire les icônes et images des fichiers
  export FICHIER.ics INDEX SORTIE    écrire un enregistrement en .ico, .bmp ou
                                     .png
  thumbnail [-s TAILLE] FICHIER SORTIE
                                     écrire l&apos;image qu&apos;un gestionnaire de
                                     fichiers montre pour FICHIER dans le
                                     fichier PNG SORTIE

  -h, --help                         afficher cette aide et quitter

Lancez « pictaro-cli COMMANDE --help » pour les options d&apos;une commande.
Code de sortie : 0 en cas de succès, 1 si extract ou thumbnail ne trouve
aucune icône, 2 en cas d&apos;erreur d&apos;utilisation ou de fichier, 3 si thumbnail
prend trop de temps.
</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>aucune commande donnée</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>commande inconnue « %1 »</translation>
    </message>
    <message>
        <source>pictaro-cli: %1 of %2 files, %3 icons</source>
        <translation>pictaro-cli : %1 fichiers sur %2, %3 icônes</translation>
    </message>
    <message>
        <source>pictaro-cli: %1 of %2 files</source>
        <translation>pictaro-cli : %1 fichiers sur %2</translation>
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
        <translation>Usage : pictaro-cli thumbnail [-s TAILLE] [-t MS] FICHIER SORTIE
Écrit l&apos;image qu&apos;un gestionnaire de fichiers montre pour FICHIER dans le
fichier PNG SORTIE : pour un programme, une bibliothèque, une bibliothèque
d&apos;icônes ou un fichier d&apos;icônes, sa première icône qui se dessine, en
TAILLE x TAILLE s&apos;il a une image aussi grande, sinon à la taille propre de sa
plus grande image mais au moins 32 x 32 (ou TAILLE x TAILLE si plus petit) ;
pour une collection (.ics), une planche de ses premières icônes, jusqu&apos;à 3 x 3
en 32 x 32 chacune, réduite à TAILLE.

  -s, --size TAILLE      le plus grand côté en pixels, de 1 à 1024 (par
                         défaut 128)
  -t, --time-limit MS    abandonner MS millisecondes après le démarrage de
                         l&apos;outil (par défaut %2 ; 0 : sans limite)
  -h, --help             afficher cette aide et quitter

Seuls les fichiers ordinaires sont lus. L&apos;image est faite dans les %1 qui
suivent le démarrage de l&apos;outil (ou la limite donnée) ou pas du tout. SORTIE
est écrit de façon atomique et seulement s&apos;il y a une image : en cas d&apos;échec,
aucun fichier n&apos;est créé, et une SORTIE antérieure reste telle qu&apos;elle était.

Code de sortie : 0 si SORTIE a été écrit, 1 si FICHIER ne contient aucune
icône qui se dessine, 2 en cas d&apos;erreur d&apos;utilisation ou de fichier, 3 si
l&apos;image a pris trop de temps.
</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 secondes</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>est un dossier</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>no picture: %1</source>
        <translation>pas d&apos;image : %1</translation>
    </message>
    <message>
        <source>--size takes a number from 1 to %1, not &apos;%2&apos;</source>
        <translation>--size prend un nombre de 1 à %1, pas « %2 »</translation>
    </message>
    <message>
        <source>--time-limit takes a number of milliseconds, not &apos;%1&apos;</source>
        <translation>--time-limit prend un nombre de millisecondes, pas « %1 »</translation>
    </message>
    <message>
        <source>thumbnail: give a file and an output file</source>
        <translation>thumbnail : donnez un fichier et un fichier de sortie</translation>
    </message>
    <message>
        <source>pictaro-cli: %1: no picture within %2 ms
</source>
        <translation>pictaro-cli : %1 : pas d&apos;image en %2 ms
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
        <translation>Usage : pictaro-cli extract [OPTION]... FICHIER...
Prend les icônes des fichiers dans l&apos;ordre donné, les icônes de chaque fichier
dans l&apos;ordre du programme. Un fichier dont l&apos;extension en minuscules est .ics
et qui se termine par la marque de fin de collection est lu comme collection.

  -o, --output OUT.ics   écrire les icônes dans un fichier de collection
                         (remplacé de façon atomique : une écriture qui échoue
                         le laisse tel qu&apos;il était ; sans icône trouvée, il
                         n&apos;est pas écrit)
      --png DIR          écrire l&apos;image 32 x 32 avec alpha de chaque icône
                         sous DIR/&lt;file name&gt;-&lt;n&gt;.png, n l&apos;index de l&apos;icône
                         dans son fichier tel que list le montre ; les pixels
                         qui inversent l&apos;écran sous eux y sont transparents,
                         car un PNG ne peut pas les contenir (--ico les garde)
      --size N|max       avec --png : l&apos;image pour N x N (l&apos;image de cette
                         taille qui a le plus de couleurs, sinon la plus petite
                         image plus grande, sinon la plus grande plus petite,
                         mise à l&apos;échelle), ou la plus grande image à sa
                         propre taille (max) ; 32 si non donné
      --all-sizes        avec --png : chaque image de chaque icône telle
                         quelle, sous
                         DIR/&lt;file name&gt;-&lt;n&gt;-&lt;width&gt;x&lt;height&gt;-&lt;bits&gt;.png
      --ico DIR          écrire chaque icône avec toutes ses images, telles
                         qu&apos;enregistrées, dans le fichier d&apos;icônes
                         DIR/&lt;file name&gt;-&lt;n&gt;.ico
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
        <translation>  -r, --recursive        parcourir les dossiers donnés et ceux qu&apos;ils
                         contiennent (les noms produits gardent le chemin
                         sous le dossier donné) ; les liens vers des dossiers
                         rencontrés en chemin ne sont pas suivis
      --follow           avec -r, suivre aussi les liens vers des dossiers,
                         chaque dossier une fois
  -j, --jobs N           traiter N fichiers à la fois (par défaut : un par
                         processeur) ; la sortie est la même pour tout N
      --id ID            seulement les icônes dont l&apos;identifiant de ressource
                         (un nombre) ou le nom est ID ; peut être répété
      --json             répondre en JSON sur la sortie standard (voir le
                         manuel)
      --json-lines       répondre en JSON Lines : une ligne par fichier dès
                         qu&apos;il est traité, puis une ligne de totaux, de sorte
                         que les réponses de plusieurs exécutions
                         s&apos;enchaînent
</translation>
    </message>
    <message>
        <source>Names are printed as their bytes, except that control characters show as
\xHH (C1 characters as \u00HH), so that each name stays on its line;
--json and --json-lines give every name exactly.

</source>
        <translation>Les noms sont écrits tels que leurs octets, sauf les caractères de contrôle,
montrés comme \xHH (les caractères C1 comme \u00HH), afin que chaque nom
reste sur sa ligne ; --json et --json-lines donnent chaque nom exactement.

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
Budgets d’une entrée : les images décodées pour elle, %1 millions de pixels ;
les images et fichiers d’icônes qu’extract en écrit, %2 Mo. Une entrée qui
en atteint un est nommée sur la sortie d’erreur avec ce qui a été omis, et
l’exécution continue avec la suivante (code de sortie 2).
</translation>
    </message>
    <message>
        <source>pictaro-cli: cannot write to standard output: %1</source>
        <translation>pictaro-cli : impossible d’écrire sur la sortie standard : %1</translation>
    </message>
    <message>
        <source>its pictures and icon files reached the %1 MB that one input may write; the rest were not written</source>
        <translation>ses images et fichiers d’icônes ont atteint les %1 Mo qu’une entrée peut écrire ; le reste n’a pas été écrit</translation>
    </message>
    <message>
        <source>its images reached the %1 million pixels that one input may decode; the icons past them are left out</source>
        <translation>ses images ont atteint les %1 millions de pixels qu’une entrée peut décoder ; les icônes suivantes sont omises</translation>
    </message>
    <message>
        <source>is also the name of a file that %1 writes; nothing was written</source>
        <translation>est aussi le nom d’un fichier qu’écrit %1 ; rien n’a été écrit</translation>
    </message>
    <message>
        <source>%1 entries skipped: neither files nor folders, links to folders, or links that loop</source>
        <translation>%1 entrées ignorées : ni fichiers ni dossiers, liens vers des dossiers, ou liens qui bouclent</translation>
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
        <translation>Usage : pictaro [FICHIER]...
Montre les icônes des programmes, bibliothèques et fichiers d&apos;icônes Windows,
et les rassemble en collections d&apos;icônes (.ics). Les collections nommées sont
ajoutées à la bibliothèque ; les icônes de tout autre fichier sont extraites.
</translation>
    </message>
    <message>
        <source>pictaro: unknown option &apos;%1&apos;</source>
        <translation>pictaro : option inconnue « %1 »</translation>
    </message>
</context>
</TS>
