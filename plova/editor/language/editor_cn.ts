<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CEItem</name>
    <message>
        <location filename="../widgets/ceitem.cpp" line="99"/>
        <source>Byte range is 0 - 255!</source>
        <translation>字节范围为 0 - 255！</translation>
    </message>
    <message>
        <location filename="../widgets/ceitem.cpp" line="104"/>
        <source>Include illegal characters!</source>
        <translation>包含非法字符！</translation>
    </message>
</context>
<context>
    <name>ChbItem</name>
    <message>
        <location filename="../widgets/chbitem.cpp" line="13"/>
        <source>Optional:</source>
        <translation>可选：</translation>
    </message>
</context>
<context>
    <name>EdtItem</name>
    <message>
        <location filename="../widgets/edtitem.cpp" line="38"/>
        <source>String to send:</source>
        <translation>要发送的字符串：</translation>
    </message>
</context>
<context>
    <name>KNEmpression</name>
    <message>
        <location filename="../knempression.cpp" line="67"/>
        <source>Function</source>
        <translation>函数</translation>
    </message>
    <message>
        <location filename="../knempression.cpp" line="69"/>
        <source>Instruction</source>
        <translation>指令</translation>
    </message>
    <message>
        <location filename="../knempression.cpp" line="86"/>
        <source>Prefix</source>
        <translation>前缀</translation>
    </message>
    <message>
        <location filename="../knempression.cpp" line="87"/>
        <location filename="../knempression.cpp" line="96"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../knempression.cpp" line="88"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../knempression.cpp" line="102"/>
        <source>Group</source>
        <translation>组</translation>
    </message>
    <message>
        <location filename="../knempression.cpp" line="112"/>
        <source>No Information</source>
        <translation>无信息</translation>
    </message>
    <message>
        <location filename="../knempression.cpp" line="138"/>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <location filename="../knempression.cpp" line="140"/>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <location filename="../knempression.cpp" line="292"/>
        <source>function</source>
        <translation>函数</translation>
    </message>
</context>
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
