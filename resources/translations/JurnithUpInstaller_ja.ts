<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="Alert Header"><source>Alert Header</source><translation>アップデート</translation></message>
    <message id="Alert Contents"><source>Alert Contents</source><translation>インストールするパッケージが見つかりません。アップデートをもう一度ダウンロードしてください。</translation></message>
    <message id="Alert OpenFailed"><source>Alert OpenFailed</source><translation>パッケージを開けませんでした。ソフトウェアのインストーラがあるか確かめてください。</translation></message>
    <message id="Alert Close"><source>Alert Close</source><translation>閉じる</translation></message>
</context>
</TS>
