<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="HoreDB"><source>HoreDB</source><translation>HoreDB</translation></message>
    <message id="MaruSuji"><source>MaruSuji</source><translation>①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳㉑㉒㉓㉔㉕㉖㉗</translation></message>
    <message id="ZenSuji"><source>ZenSuji</source><translation>１２３４５６７８９０１２３４５６７８９０</translation></message>
    <message id="ZenHojoMaru"><source>ZenHojoMaru</source><translation>○</translation></message>
    <message id="OneSpace"><source>OneSpace</source><translation> </translation></message>
    <message id="AddOnAbbr"><source>AddOnAbbr</source><translation>Show laws by their abbreviation</translation></message>
    <message id="AbbrModeOn"><source>AbbrModeOn</source><translation>Abbreviation</translation></message>
    <message id="AbbrModeOff"><source>AbbrModeOff</source><translation>Full name</translation></message>
    <message id="PreferencesTitle"><source>PreferencesTitle</source><translation>Preferences</translation></message>
    <message id="PrefThemaLabel"><source>PrefThemaLabel</source><translation>Theme</translation></message>
    <message id="PrefThema1"><source>PrefThema1</source><translation>Theme 1</translation></message>
    <message id="PrefThema2"><source>PrefThema2</source><translation>Theme 2</translation></message>
    <message id="PrefDirectionLabel"><source>PrefDirectionLabel</source><translation>Text direction</translation></message>
    <message id="PrefDirectionHorizontal"><source>PrefDirectionHorizontal</source><translation>Horizontal</translation></message>
    <message id="PrefDirectionVertical"><source>PrefDirectionVertical</source><translation>Vertical</translation></message>
    <message id="PrefSplitLabel"><source>PrefSplitLabel</source><translation>Text and contents</translation></message>
    <message id="PrefSplitSideBySide"><source>PrefSplitSideBySide</source><translation>Side by side</translation></message>
    <message id="PrefSplitStacked"><source>PrefSplitStacked</source><translation>One above the other</translation></message>
    <message id="PrefOpenModeLabel"><source>PrefOpenModeLabel</source><translation>Opening laws</translation></message>
    <message id="PrefOpenModeNewTab"><source>PrefOpenModeNewTab</source><translation>Always in a new tab</translation></message>
    <message id="PrefOpenModeSelect"><source>PrefOpenModeSelect</source><translation>Select the tab that shows it</translation></message>
    <message id="PrefFontLabel"><source>PrefFontLabel</source><translation>Text font</translation></message>
    <message id="PrefFontButton"><source>PrefFontButton</source><translation>Choose Font...</translation></message>
    <message id="AppMenu"><source>AppMenu</source><translation>JurnithBrowser</translation></message>
    <message id="PreferencesMenuItem"><source>PreferencesMenuItem</source><translation>Preferences...</translation></message>
    <message id="QuitMenuItem"><source>QuitMenuItem</source><translation>Quit JurnithBrowser</translation></message>
    <message id="UserDBAlertTitle"><source>UserDBAlertTitle</source><translation>The user database cannot be used</translation></message>
    <message id="UserDBNotCopied %@"><source>UserDBNotCopied %@</source><translation>The empty user database could not be put at %@. History, bookmarks, notes, markers and folders will not be kept.</translation></message>
    <message id="UserDBNotOpened %@"><source>UserDBNotOpened %@</source><translation>The user database %@ could not be opened for reading and writing. History, bookmarks, notes, markers and folders will not be kept.</translation></message>
    <message id="UserDBNoTables %@"><source>UserDBNoTables %@</source><translation>The user database %@ lacks tables it needs. History, bookmarks, notes, markers and folders will not be kept.</translation></message>
    <message id="OK"><source>OK</source><translation>OK</translation></message>
    <message id="FooterHtml"><source>FooterHtml</source><translation>&lt;/body&gt;
&lt;/html&gt;
</translation></message>
    <message id="LinkLawNotFound"><source>LinkLawNotFound</source><translation>The law this link names is not in the library.</translation></message>
    <message id="OneSentence Marker"><source>OneSentence Marker</source><translation>Please mark text within one provision.</translation></message>
    <message id="HidariKakko"><source>HidariKakko</source><translation> (</translation></message>
    <message id="Misekou"><source>Misekou</source><translation> not yet in force</translation></message>
    <message id="MigiKakko"><source>MigiKakko</source><translation>)</translation></message>
    <message id="StoreNote"><source>StoreNote</source><translation>Store Note</translation></message>
    <message id="StoreBookmark"><source>StoreBookmark</source><translation>Store Bookmark</translation></message>
    <message id="NoteTab"><source>NoteTab</source><translation>Note</translation></message>
    <message id="BookmarkTab"><source>BookmarkTab</source><translation>Bookmark</translation></message>
    <message id="Cancel"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="All"><source>All</source><translation>All</translation></message>
</context>
</TS>
