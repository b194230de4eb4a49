<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A German translation that lacks most texts: what it has shows in German,
     everything else in English. -->
<TS version="2.1" language="de_DE">
<context>
    <name>PanelGrid</name>
    <message>
        <source>Extracted :</source>
        <translation>Extrahiert :</translation>
    </message>
    <message numerus="yes">
        <source>Extracted : %Ln Icons</source>
        <translation>
            <numerusform>Extrahiert : %Ln Symbol</numerusform>
            <numerusform>Extrahiert : %Ln Symbole</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Add icons</source>
        <translation>Symbole &amp;hinzufügen</translation>
    </message>
</context>
</TS>
