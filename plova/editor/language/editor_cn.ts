<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>KNScintilla</name>
    <message>
        <location filename="../knscintilla.cpp" line="167"/>
        <source>Saved</source>
        <translation>已保存</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="221"/>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="221"/>
        <source>Alt+F</source>
        <translation>Alt+F</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="222"/>
        <source>Ctrl+Shift+Down</source>
        <translation>Ctrl+Shift+Down</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="222"/>
        <source>Ctrl+Shift+Up</source>
        <translation>Ctrl+Shift+Up</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="223"/>
        <source>Ctrl+Shift+/</source>
        <translation>Ctrl+Shift+/</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="223"/>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="224"/>
        <source>Alt+E</source>
        <translation>Alt+E</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="284"/>
        <source>Cannot save %1. Discard the changes?</source>
        <translation>无法保存 %1。放弃这些修改吗？</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="304"/>
        <source>Loaded from %1</source>
        <translation>已从 %1 载入</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="312"/>
        <source>Cleared</source>
        <translation>已清空</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="358"/>
        <source>Saved to %1</source>
        <translation>已保存到 %1</translation>
    </message>
</context>
</TS>
