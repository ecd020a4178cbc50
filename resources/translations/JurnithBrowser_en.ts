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
    <message id="Search"><source>Search</source><translation>Search</translation></message>
    <message id="Searching..."><source>Searching...</source><translation>Searching...</translation></message>
    <message id="Search result %d item."><source>Search result %d item.</source><translation>Search result %d item(s).</translation></message>
    <message id="AddMyCategory"><source>AddMyCategory</source><translation>Add to My Category</translation></message>
    <message id="RangeBunrui"><source>RangeBunrui</source><translation>Classification range</translation></message>
    <message id="RangeMyCategory"><source>RangeMyCategory</source><translation>My-category range</translation></message>
    <message id="RangeSetting"><source>RangeSetting</source><translation>Set...</translation></message>
    <message id="SearchRange"><source>SearchRange</source><translation>Search range</translation></message>
    <message id="HoreName"><source>HoreName</source><translation>Law name</translation></message>
    <message id="HoreType"><source>HoreType</source><translation>Type</translation></message>
    <message id="PubDesc"><source>PubDesc</source><translation>Promulgated</translation></message>
    <message id="LastDesc"><source>LastDesc</source><translation>Last amended</translation></message>
    <message id="TitleNo"><source>TitleNo</source><translation>Provision</translation></message>
    <message id="NoteUnit"><source>NoteUnit</source><translation>Note</translation></message>
    <message id="MarkUnit"><source>MarkUnit</source><translation>Marker</translation></message>
    <message id="MemoUnit"><source>MemoUnit</source><translation>Memo</translation></message>
    <message id="HistDate"><source>HistDate</source><translation>Viewed</translation></message>
    <message id="ColorUnit"><source>ColorUnit</source><translation>Colour</translation></message>
    <message id="HaishiLabel"><source>HaishiLabel</source><translation>Repealed laws</translation></message>
    <message id="HaishiDate"><source>HaishiDate</source><translation>Repealed</translation></message>
    <message id="All select"><source>All select</source><translation>Select all</translation></message>
    <message id="CategoryLabel"><source>CategoryLabel</source><translation>Category</translation></message>
    <message id="Category"><source>Category</source><translation>Category</translation></message>
    <message id="CategoryCheck"><source>CategoryCheck</source><translation>Limit by category</translation></message>
    <message id="previewTitle"><source>previewTitle</source><translation>Provisions</translation></message>
    <message id="TypeAll"><source>TypeAll</source><translation>All types</translation></message>
    <message id="TypeHouritsu"><source>TypeHouritsu</source><translation>Constitution and acts</translation></message>
    <message id="TypeSeirei"><source>TypeSeirei</source><translation>Cabinet and imperial orders</translation></message>
    <message id="Kenpou"><source>Kenpou</source><translation>Constitution</translation></message>
    <message id="Houritsu"><source>Houritsu</source><translation>Act</translation></message>
    <message id="Tyokurei"><source>Tyokurei</source><translation>Imperial order</translation></message>
    <message id="Seirei"><source>Seirei</source><translation>Cabinet order</translation></message>
    <message id="Fushourei"><source>Fushourei</source><translation>Ministerial ordinance</translation></message>
    <message id="SaibanKisoku"><source>SaibanKisoku</source><translation>Court rule</translation></message>
    <message id="Jyouyaku"><source>Jyouyaku</source><translation>Treaty</translation></message>
    <message id="Kunrei"><source>Kunrei</source><translation>Directive</translation></message>
    <message id="Kokuji"><source>Kokuji</source><translation>Notice</translation></message>
    <message id="Sankousiryo"><source>Sankousiryo</source><translation>Reference</translation></message>
    <message id="Meiji"><source>Meiji</source><translation>Meiji</translation></message>
    <message id="Taisho"><source>Taisho</source><translation>Taisho</translation></message>
    <message id="Showa"><source>Showa</source><translation>Showa</translation></message>
    <message id="Heisei"><source>Heisei</source><translation>Heisei</translation></message>
    <message id="Reiwa"><source>Reiwa</source><translation>Reiwa</translation></message>
    <message id="Gan"><source>Gan</source><translation>1</translation></message>
    <message id="RangeFrom"><source>RangeFrom</source><translation>From</translation></message>
    <message id="RangeTo"><source>RangeTo</source><translation>To</translation></message>
    <message id="QueryPlaceholder"><source>QueryPlaceholder</source><translation>Words of the law name</translation></message>
    <message id="Untitled"><source>Untitled</source><translation>Untitled</translation></message>
    <message id="BunruiSearch"><source>BunruiSearch</source><translation>Classification</translation></message>
    <message id="GojyuSearch"><source>GojyuSearch</source><translation>Kana index</translation></message>
    <message id="TitleSearch"><source>TitleSearch</source><translation>Title search</translation></message>
    <message id="TermSearch"><source>TermSearch</source><translation>Keyword search</translation></message>
    <message id="NumberSearch"><source>NumberSearch</source><translation>Number search</translation></message>
    <message id="Kanpou"><source>Kanpou</source><translation>Gazette</translation></message>
    <message id="Mishikou"><source>Mishikou</source><translation>Not yet in force</translation></message>
    <message id="MyCategory"><source>MyCategory</source><translation>My Category</translation></message>
    <message id="Bookmark"><source>Bookmark</source><translation>Bookmarks</translation></message>
    <message id="History"><source>History</source><translation>History</translation></message>
    <message id="Memo"><source>Memo</source><translation>Memos</translation></message>
    <message id="Marker"><source>Marker</source><translation>Markers</translation></message>
    <message id="ActionButton"><source>ActionButton</source><translation>Actions</translation></message>
    <message id="Hore DB Error Title"><source>Hore DB Error Title</source><translation>The law data cannot be opened</translation></message>
    <message id="Hore DB Error Body"><source>Hore DB Error Body</source><translation>The law database could not be opened.</translation></message>
    <message id="Referencing"><source>Referencing</source><translation>Searching</translation></message>
    <message id="Reference is a Running."><source>Reference is a Running.</source><translation>A keyword search is running.</translation></message>
    <message id="Help Error Title"><source>Help Error Title</source><translation>Help cannot be opened</translation></message>
    <message id="Help Error Body"><source>Help Error Body</source><translation>The help page could not be opened.</translation></message>
    <message id="SettingTool"><source>SettingTool</source><translation>Preferences</translation></message>
    <message id="SettingToolTip"><source>SettingToolTip</source><translation>Open the preferences</translation></message>
    <message id="PrintTool"><source>PrintTool</source><translation>Print</translation></message>
    <message id="PrintToolTip"><source>PrintToolTip</source><translation>Print the law shown</translation></message>
    <message id="HelpTool"><source>HelpTool</source><translation>Help</translation></message>
    <message id="HelpToolTip"><source>HelpToolTip</source><translation>Open the help</translation></message>
    <message id="toolBar"><source>toolBar</source><translation>Toolbar</translation></message>
    <message id="AddMyCategoryError Title"><source>AddMyCategoryError Title</source><translation>Some laws were not added</translation></message>
    <message id="AddMyCategoryError Body %d"><source>AddMyCategoryError Body %d</source><translation>%d law(s) could not be added to the folder.</translation></message>
    <message id="HeadHtml"><source>HeadHtml</source><translation>&lt;!DOCTYPE html&gt;
&lt;html lang="ja"&gt;
&lt;head&gt;
&lt;meta charset="utf-8"&gt;
</translation></message>
    <message id="StyleHtml"><source>StyleHtml</source><translation>&lt;link rel="stylesheet" type="text/css" href="KXLawBrowser.css"&gt;
&lt;/head&gt;
&lt;body&gt;
</translation></message>
    <message id="KeywordTarget"><source>KeywordTarget</source><translation>Look in</translation></message>
    <message id="KeywordTargetHeading"><source>KeywordTargetHeading</source><translation>Headings</translation></message>
    <message id="KeywordTargetCaption"><source>KeywordTargetCaption</source><translation>Captions</translation></message>
    <message id="KeywordTargetWholeText"><source>KeywordTargetWholeText</source><translation>Whole text</translation></message>
    <message id="KeywordUnit"><source>KeywordUnit</source><translation>List by</translation></message>
    <message id="KeywordUnitByLaw"><source>KeywordUnitByLaw</source><translation>Law</translation></message>
    <message id="KeywordUnitByProvision"><source>KeywordUnitByProvision</source><translation>Provision</translation></message>
    <message id="Search Failed"><source>Search Failed</source><translation>The search stopped on an error; the results are incomplete.</translation></message>
    <message id="Add Bookmark"><source>Add Bookmark</source><translation>Add Bookmark</translation></message>
    <message id="Add Bookmark Message"><source>Add Bookmark Message</source><translation>Add a bookmark at this provision?</translation></message>
    <message id="Add"><source>Add</source><translation>Add</translation></message>
    <message id="Add Bookmark Failed Title"><source>Add Bookmark Failed Title</source><translation>The bookmark could not be added</translation></message>
    <message id="Add Bookmark Failed Body"><source>Add Bookmark Failed Body</source><translation>No title number was found for this provision, so no bookmark was added.</translation></message>
    <message id="BunruiDomestic"><source>BunruiDomestic</source><translation>Domestic</translation></message>
    <message id="BunruiInternational"><source>BunruiInternational</source><translation>Treaties</translation></message>
    <message id="GojyuClear"><source>GojyuClear</source><translation>Back</translation></message>
    <message id="NumberEra"><source>NumberEra</source><translation>Era</translation></message>
    <message id="NumberYear"><source>NumberYear</source><translation>Year</translation></message>
    <message id="NumberNo"><source>NumberNo</source><translation>Number</translation></message>
    <message id="NumberPlaceholder"><source>NumberPlaceholder</source><translation>Law number</translation></message>
</context>
</TS>
