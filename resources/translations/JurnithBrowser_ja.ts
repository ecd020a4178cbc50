<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="HoreDB"><source>HoreDB</source><translation>HoreDB</translation></message>
    <message id="MaruSuji"><source>MaruSuji</source><translation>①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳㉑㉒㉓㉔㉕㉖㉗</translation></message>
    <message id="ZenSuji"><source>ZenSuji</source><translation>１２３４５６７８９０１２３４５６７８９０</translation></message>
    <message id="ZenHojoMaru"><source>ZenHojoMaru</source><translation>○</translation></message>
    <message id="OneSpace"><source>OneSpace</source><translation>　</translation></message>
    <message id="AddOnAbbr"><source>AddOnAbbr</source><translation>法令名を略称で表示する</translation></message>
    <message id="AbbrModeOn"><source>AbbrModeOn</source><translation>略称</translation></message>
    <message id="AbbrModeOff"><source>AbbrModeOff</source><translation>正式名</translation></message>
    <message id="PreferencesTitle"><source>PreferencesTitle</source><translation>環境設定</translation></message>
    <message id="PrefThemaLabel"><source>PrefThemaLabel</source><translation>表示テーマ</translation></message>
    <message id="PrefThema1"><source>PrefThema1</source><translation>テーマ1</translation></message>
    <message id="PrefThema2"><source>PrefThema2</source><translation>テーマ2</translation></message>
    <message id="PrefDirectionLabel"><source>PrefDirectionLabel</source><translation>本文の向き</translation></message>
    <message id="PrefDirectionHorizontal"><source>PrefDirectionHorizontal</source><translation>横書き</translation></message>
    <message id="PrefDirectionVertical"><source>PrefDirectionVertical</source><translation>縦書き</translation></message>
    <message id="PrefSplitLabel"><source>PrefSplitLabel</source><translation>本文と目次の配置</translation></message>
    <message id="PrefSplitSideBySide"><source>PrefSplitSideBySide</source><translation>左右に並べる</translation></message>
    <message id="PrefSplitStacked"><source>PrefSplitStacked</source><translation>上下に並べる</translation></message>
    <message id="PrefOpenModeLabel"><source>PrefOpenModeLabel</source><translation>法令の開き方</translation></message>
    <message id="PrefOpenModeNewTab"><source>PrefOpenModeNewTab</source><translation>いつも新しいタブで開く</translation></message>
    <message id="PrefOpenModeSelect"><source>PrefOpenModeSelect</source><translation>開いているタブを選ぶ</translation></message>
    <message id="PrefFontLabel"><source>PrefFontLabel</source><translation>本文のフォント</translation></message>
    <message id="PrefFontButton"><source>PrefFontButton</source><translation>フォントを選択...</translation></message>
    <message id="AppMenu"><source>AppMenu</source><translation>JurnithBrowser</translation></message>
    <message id="PreferencesMenuItem"><source>PreferencesMenuItem</source><translation>環境設定...</translation></message>
    <message id="QuitMenuItem"><source>QuitMenuItem</source><translation>JurnithBrowser を終了</translation></message>
    <message id="UserDBAlertTitle"><source>UserDBAlertTitle</source><translation>ユーザーデータベースを使えません</translation></message>
    <message id="UserDBNotCopied %@"><source>UserDBNotCopied %@</source><translation>空のユーザーデータベースを %@ に置けませんでした。履歴、しおり、メモ、マーカー、マイカテゴリは保存されません。</translation></message>
    <message id="UserDBNotOpened %@"><source>UserDBNotOpened %@</source><translation>ユーザーデータベース %@ を読み書きできるように開けませんでした。履歴、しおり、メモ、マーカー、マイカテゴリは保存されません。</translation></message>
    <message id="UserDBNoTables %@"><source>UserDBNoTables %@</source><translation>ユーザーデータベース %@ に必要な表がありません。履歴、しおり、メモ、マーカー、マイカテゴリは保存されません。</translation></message>
    <message id="OK"><source>OK</source><translation>OK</translation></message>
    <message id="FooterHtml"><source>FooterHtml</source><translation>&lt;/body&gt;
&lt;/html&gt;
</translation></message>
    <message id="LinkLawNotFound"><source>LinkLawNotFound</source><translation>リンク先の法令は収録されていません。</translation></message>
    <message id="OneSentence Marker"><source>OneSentence Marker</source><translation>マーカーは一つの条文の中で引いてください。</translation></message>
    <message id="HidariKakko"><source>HidariKakko</source><translation>（</translation></message>
    <message id="Misekou"><source>Misekou</source><translation>未施行</translation></message>
    <message id="MigiKakko"><source>MigiKakko</source><translation>）</translation></message>
    <message id="StoreNote"><source>StoreNote</source><translation>メモを保存</translation></message>
    <message id="StoreBookmark"><source>StoreBookmark</source><translation>しおりを保存</translation></message>
    <message id="NoteTab"><source>NoteTab</source><translation>メモ</translation></message>
    <message id="BookmarkTab"><source>BookmarkTab</source><translation>しおり</translation></message>
    <message id="Cancel"><source>Cancel</source><translation>キャンセル</translation></message>
    <message id="All"><source>All</source><translation>全て</translation></message>
    <message id="Search"><source>Search</source><translation>検索</translation></message>
    <message id="Searching..."><source>Searching...</source><translation>検索中...</translation></message>
    <message id="Search result %d item."><source>Search result %d item.</source><translation>検索結果 %d 件</translation></message>
    <message id="AddMyCategory"><source>AddMyCategory</source><translation>マイカテゴリに追加</translation></message>
    <message id="RangeBunrui"><source>RangeBunrui</source><translation>分類の範囲</translation></message>
    <message id="RangeMyCategory"><source>RangeMyCategory</source><translation>マイカテゴリの範囲</translation></message>
    <message id="RangeSetting"><source>RangeSetting</source><translation>設定...</translation></message>
    <message id="SearchRange"><source>SearchRange</source><translation>検索範囲</translation></message>
    <message id="HoreName"><source>HoreName</source><translation>法令名</translation></message>
    <message id="HoreType"><source>HoreType</source><translation>種別</translation></message>
    <message id="PubDesc"><source>PubDesc</source><translation>公布日</translation></message>
    <message id="LastDesc"><source>LastDesc</source><translation>最終改正日</translation></message>
    <message id="TitleNo"><source>TitleNo</source><translation>条項</translation></message>
    <message id="NoteUnit"><source>NoteUnit</source><translation>メモ</translation></message>
    <message id="MarkUnit"><source>MarkUnit</source><translation>マーカー</translation></message>
    <message id="MemoUnit"><source>MemoUnit</source><translation>メモ</translation></message>
    <message id="HistDate"><source>HistDate</source><translation>閲覧日時</translation></message>
    <message id="ColorUnit"><source>ColorUnit</source><translation>色</translation></message>
    <message id="HaishiLabel"><source>HaishiLabel</source><translation>廃止法令</translation></message>
    <message id="HaishiDate"><source>HaishiDate</source><translation>廃止日</translation></message>
    <message id="All select"><source>All select</source><translation>すべて選択</translation></message>
    <message id="CategoryLabel"><source>CategoryLabel</source><translation>分類</translation></message>
    <message id="Category"><source>Category</source><translation>分類</translation></message>
    <message id="CategoryCheck"><source>CategoryCheck</source><translation>分類で絞り込む</translation></message>
    <message id="previewTitle"><source>previewTitle</source><translation>条文</translation></message>
    <message id="TypeAll"><source>TypeAll</source><translation>すべての種別</translation></message>
    <message id="TypeHouritsu"><source>TypeHouritsu</source><translation>憲法・法律</translation></message>
    <message id="TypeSeirei"><source>TypeSeirei</source><translation>政令・勅令</translation></message>
    <message id="Kenpou"><source>Kenpou</source><translation>憲法</translation></message>
    <message id="Houritsu"><source>Houritsu</source><translation>法律</translation></message>
    <message id="Tyokurei"><source>Tyokurei</source><translation>勅令</translation></message>
    <message id="Seirei"><source>Seirei</source><translation>政令</translation></message>
    <message id="Fushourei"><source>Fushourei</source><translation>府省令</translation></message>
    <message id="SaibanKisoku"><source>SaibanKisoku</source><translation>規則</translation></message>
    <message id="Jyouyaku"><source>Jyouyaku</source><translation>条約</translation></message>
    <message id="Kunrei"><source>Kunrei</source><translation>訓令</translation></message>
    <message id="Kokuji"><source>Kokuji</source><translation>告示</translation></message>
    <message id="Sankousiryo"><source>Sankousiryo</source><translation>参考資料</translation></message>
    <message id="Meiji"><source>Meiji</source><translation>明治</translation></message>
    <message id="Taisho"><source>Taisho</source><translation>大正</translation></message>
    <message id="Showa"><source>Showa</source><translation>昭和</translation></message>
    <message id="Heisei"><source>Heisei</source><translation>平成</translation></message>
    <message id="Reiwa"><source>Reiwa</source><translation>令和</translation></message>
    <message id="Gan"><source>Gan</source><translation>元</translation></message>
    <message id="RangeFrom"><source>RangeFrom</source><translation>から</translation></message>
    <message id="RangeTo"><source>RangeTo</source><translation>まで</translation></message>
    <message id="QueryPlaceholder"><source>QueryPlaceholder</source><translation>法令名の語</translation></message>
    <message id="Untitled"><source>Untitled</source><translation>名称未設定</translation></message>
    <message id="BunruiSearch"><source>BunruiSearch</source><translation>分類検索</translation></message>
    <message id="GojyuSearch"><source>GojyuSearch</source><translation>五十音検索</translation></message>
    <message id="TitleSearch"><source>TitleSearch</source><translation>法令名検索</translation></message>
    <message id="TermSearch"><source>TermSearch</source><translation>用語検索</translation></message>
    <message id="NumberSearch"><source>NumberSearch</source><translation>法令番号検索</translation></message>
    <message id="Kanpou"><source>Kanpou</source><translation>官報</translation></message>
    <message id="Mishikou"><source>Mishikou</source><translation>未施行</translation></message>
    <message id="MyCategory"><source>MyCategory</source><translation>マイカテゴリ</translation></message>
    <message id="Bookmark"><source>Bookmark</source><translation>ブックマーク</translation></message>
    <message id="History"><source>History</source><translation>履歴</translation></message>
    <message id="Memo"><source>Memo</source><translation>メモ</translation></message>
    <message id="Marker"><source>Marker</source><translation>マーカー</translation></message>
    <message id="ActionButton"><source>ActionButton</source><translation>操作</translation></message>
    <message id="Hore DB Error Title"><source>Hore DB Error Title</source><translation>法令データを開けません</translation></message>
    <message id="Hore DB Error Body"><source>Hore DB Error Body</source><translation>法令データベースを開けませんでした。</translation></message>
    <message id="Referencing"><source>Referencing</source><translation>検索中</translation></message>
    <message id="Reference is a Running."><source>Reference is a Running.</source><translation>用語検索を実行中です。</translation></message>
    <message id="Help Error Title"><source>Help Error Title</source><translation>ヘルプを開けません</translation></message>
    <message id="Help Error Body"><source>Help Error Body</source><translation>ヘルプのページを開けませんでした。</translation></message>
    <message id="SettingTool"><source>SettingTool</source><translation>環境設定</translation></message>
    <message id="SettingToolTip"><source>SettingToolTip</source><translation>環境設定を開きます</translation></message>
    <message id="PrintTool"><source>PrintTool</source><translation>印刷</translation></message>
    <message id="PrintToolTip"><source>PrintToolTip</source><translation>表示中の法令を印刷します</translation></message>
    <message id="HelpTool"><source>HelpTool</source><translation>ヘルプ</translation></message>
    <message id="HelpToolTip"><source>HelpToolTip</source><translation>ヘルプを開きます</translation></message>
    <message id="toolBar"><source>toolBar</source><translation>ツールバー</translation></message>
    <message id="AddMyCategoryError Title"><source>AddMyCategoryError Title</source><translation>マイカテゴリに追加できなかった法令があります</translation></message>
    <message id="AddMyCategoryError Body %d"><source>AddMyCategoryError Body %d</source><translation>%d 件の法令を追加できませんでした。</translation></message>
    <message id="HeadHtml"><source>HeadHtml</source><translation>&lt;!DOCTYPE html&gt;
&lt;html lang="ja"&gt;
&lt;head&gt;
&lt;meta charset="utf-8"&gt;
</translation></message>
    <message id="StyleHtml"><source>StyleHtml</source><translation>&lt;link rel="stylesheet" type="text/css" href="KXLawBrowser.css"&gt;
&lt;/head&gt;
&lt;body&gt;
</translation></message>
    <message id="KeywordTarget"><source>KeywordTarget</source><translation>検索対象</translation></message>
    <message id="KeywordTargetHeading"><source>KeywordTargetHeading</source><translation>見出し</translation></message>
    <message id="KeywordTargetCaption"><source>KeywordTargetCaption</source><translation>条見出し</translation></message>
    <message id="KeywordTargetWholeText"><source>KeywordTargetWholeText</source><translation>全文</translation></message>
    <message id="KeywordUnit"><source>KeywordUnit</source><translation>表示単位</translation></message>
    <message id="KeywordUnitByLaw"><source>KeywordUnitByLaw</source><translation>法令</translation></message>
    <message id="KeywordUnitByProvision"><source>KeywordUnitByProvision</source><translation>条文</translation></message>
    <message id="Search Failed"><source>Search Failed</source><translation>検索中にエラーが起きました。結果は一部だけです。</translation></message>
    <message id="Add Bookmark"><source>Add Bookmark</source><translation>しおりの追加</translation></message>
    <message id="Add Bookmark Message"><source>Add Bookmark Message</source><translation>この条文にしおりを追加しますか？</translation></message>
    <message id="Add"><source>Add</source><translation>追加</translation></message>
    <message id="Add Bookmark Failed Title"><source>Add Bookmark Failed Title</source><translation>しおりを追加できません</translation></message>
    <message id="Add Bookmark Failed Body"><source>Add Bookmark Failed Body</source><translation>この条文の条番号が見つからないため、しおりを追加できませんでした。</translation></message>
    <message id="BunruiDomestic"><source>BunruiDomestic</source><translation>国内法令</translation></message>
    <message id="BunruiInternational"><source>BunruiInternational</source><translation>条約</translation></message>
    <message id="GojyuClear"><source>GojyuClear</source><translation>一字戻す</translation></message>
    <message id="NumberEra"><source>NumberEra</source><translation>元号</translation></message>
    <message id="NumberYear"><source>NumberYear</source><translation>年</translation></message>
    <message id="NumberNo"><source>NumberNo</source><translation>番号</translation></message>
    <message id="NumberPlaceholder"><source>NumberPlaceholder</source><translation>法令番号</translation></message>
</context>
</TS>
