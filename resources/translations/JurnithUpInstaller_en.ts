<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="Alert Header"><source>Alert Header</source><translation>Update</translation></message>
    <message id="Alert Contents"><source>Alert Contents</source><translation>No installer package was found. Please download the update again.</translation></message>
    <message id="Alert OpenFailed"><source>Alert OpenFailed</source><translation>The package could not be opened. Please check that a software installer is available.</translation></message>
    <message id="Alert Close"><source>Alert Close</source><translation>Close</translation></message>
</context>
</TS>
