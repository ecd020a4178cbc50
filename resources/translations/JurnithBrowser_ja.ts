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
</context>
</TS>
