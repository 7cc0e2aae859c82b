<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DMenu</name>
    <message>
        <location filename="../dmenu.cpp" line="21"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>KNScintilla</name>
    <message>
        <location filename="../knscintilla.cpp" line="171"/>
        <source>Saved</source>
        <translation>已保存</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="225"/>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="225"/>
        <source>Alt+F</source>
        <translation>Alt+F</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="226"/>
        <source>Ctrl+Shift+Down</source>
        <translation>Ctrl+Shift+Down</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="226"/>
        <source>Ctrl+Shift+Up</source>
        <translation>Ctrl+Shift+Up</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="227"/>
        <source>Ctrl+Shift+/</source>
        <translation>Ctrl+Shift+/</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="227"/>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="228"/>
        <source>Alt+E</source>
        <translation>Alt+E</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="288"/>
        <source>Cannot save %1. Discard the changes?</source>
        <translation>无法保存 %1。放弃这些修改吗？</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="308"/>
        <source>Loaded from %1</source>
        <translation>已从 %1 载入</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="316"/>
        <source>Cleared</source>
        <translation>已清空</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="362"/>
        <source>Saved to %1</source>
        <translation>已保存到 %1</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="806"/>
        <source>Variables can only be insterted within declaration area!</source>
        <translation>变量只能插入到声明区内！</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="811"/>
        <source>Cannot find declaration area!</source>
        <translation>找不到声明区！</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="863"/>
        <source>Instructions can only be insterted after declaration area!</source>
        <translation>指令只能插入到声明区之后的函数内！</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="987"/>
        <source>Please move the cursor inside any function!</source>
        <translation>请将光标移到某个函数内！</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="1000"/>
        <source>Function definition at line %1 is invalid!</source>
        <translation>第 %1 行的函数定义无效！</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="1006"/>
        <source>function</source>
        <translation>函数</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="1009"/>
        <source>New fuction is nothing changed!</source>
        <translation>新函数没有任何改动！</translation>
    </message>
</context>
<context>
    <name>NameButtonMenu</name>
    <message>
        <location filename="../namebuttonmenu.cpp" line="22"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>OutputWidget</name>
    <message>
        <location filename="../outputwidget.cpp" line="25"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location filename="../outputwidget.cpp" line="40"/>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <location filename="../outputwidget.cpp" line="46"/>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <location filename="../outputwidget.cpp" line="50"/>
        <source>Console</source>
        <translation>控制台</translation>
    </message>
</context>
<context>
    <name>plova::CoderProjectPage</name>
    <message>
        <location filename="../coderprojectpage.cpp" line="108"/>
        <source>KN Code</source>
        <translation>KN 程序</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="153"/>
        <location filename="../coderprojectpage.cpp" line="316"/>
        <location filename="../coderprojectpage.cpp" line="325"/>
        <source>No Task</source>
        <translation>无任务</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="178"/>
        <source>Check the program</source>
        <translation>检查程序</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="179"/>
        <source>Run in a loop or once</source>
        <translation>循环运行或单次运行</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="180"/>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="181"/>
        <source>Program pointer target</source>
        <translation>程序指针目标</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="182"/>
        <source>Move the program pointer</source>
        <translation>移动程序指针</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="487"/>
        <location filename="../coderprojectpage.cpp" line="537"/>
        <source>Cursor</source>
        <translation>光标</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="501"/>
        <location filename="../coderprojectpage.cpp" line="516"/>
        <location filename="../coderprojectpage.cpp" line="582"/>
        <source>No controller connected</source>
        <translation>未连接控制器</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="527"/>
        <location filename="../coderprojectpage.cpp" line="568"/>
        <source>No available task</source>
        <translation>没有可用的任务</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="539"/>
        <source>No available file</source>
        <translation>没有可用的文件</translation>
    </message>
</context>
</TS>
