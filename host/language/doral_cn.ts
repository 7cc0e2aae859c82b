<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Doral</name>
    <message>
        <source>Program starting...</source>
        <translation>程序正在启动……</translation>
    </message>
    <message>
        <source>Loading submodules...</source>
        <translation>正在加载模块……</translation>
    </message>
    <message>
        <source>Initializing interface elements...</source>
        <translation>正在初始化界面元素……</translation>
    </message>
    <message>
        <source>Rendering...</source>
        <translation>正在渲染显示效果……</translation>
    </message>
    <message>
        <source>Preparing content...</source>
        <translation>正在准备数据内容……</translation>
    </message>
    <message>
        <source>Loading submodule: %1...</source>
        <translation>正在加载模块： %1 ……</translation>
    </message>
    <message>
        <source>Doral</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Highlighter</name>
    <message>
        <source>Doral Terminal</source>
        <translation>Doral 终端</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Loading: %1%2...</source>
        <translation>正在加载：%1%2 ……</translation>
    </message>
    <message>
        <source>Initializing: %1%2...</source>
        <translation>正在初始化：%1%2 ……</translation>
    </message>
    <message>
        <source>Rendering: %1%2...</source>
        <translation>正在渲染：%1%2 ……</translation>
    </message>
    <message>
        <source>Preparing: %1%2...</source>
        <translation>正在准备：%1%2 ……</translation>
    </message>
    <message>
        <source>Detaching: %1%2...</source>
        <translation>正在分离：%1%2 ……</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>Doral Terminal</source>
        <translation>Doral 终端</translation>
    </message>
    <message>
        <source>[Version %1]</source>
        <translation>【版本 %1 】</translation>
    </message>
    <message>
        <source>usage of termial:
</source>
        <translation>终端使用说明：
</translation>
    </message>
    <message>
        <source>%1&gt; %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
