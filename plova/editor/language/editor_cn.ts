<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BitWidget</name>
    <message>
        <location filename="../widgets/bitwidget.cpp" line="31"/>
        <source>dataType:</source>
        <translation>数据类型：</translation>
    </message>
    <message>
        <location filename="../widgets/bitwidget.cpp" line="62"/>
        <location filename="../widgets/bitwidget.cpp" line="83"/>
        <source>byte:</source>
        <translation>字节：</translation>
    </message>
    <message>
        <location filename="../widgets/bitwidget.cpp" line="63"/>
        <source>Bit pos(1~8):</source>
        <translation>位(1~8)：</translation>
    </message>
    <message>
        <location filename="../widgets/bitwidget.cpp" line="83"/>
        <source>int:</source>
        <translation>整数：</translation>
    </message>
</context>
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
    <name>InsWidget</name>
    <message>
        <location filename="../widgets/inswidget.cpp" line="21"/>
        <source>No parameters 
or add parameters manually.</source>
        <translation>无参数
或手动添加参数。</translation>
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
        <location filename="../knempression.cpp" line="300"/>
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
<context>
    <name>MotionSupWidget</name>
    <message>
        <location filename="../widgets/motionsupwidget.cpp" line="22"/>
        <source>Switch:</source>
        <translation>开关：</translation>
    </message>
    <message>
        <location filename="../widgets/motionsupwidget.cpp" line="27"/>
        <source>Sensitivity:</source>
        <translation>灵敏度：</translation>
    </message>
</context>
<context>
    <name>RobtargetItem</name>
    <message>
        <location filename="../widgets/robtargetitem.cpp" line="24"/>
        <source>Offset:</source>
        <translation>偏移：</translation>
    </message>
    <message>
        <location filename="../widgets/robtargetitem.cpp" line="24"/>
        <source>none/offs/reltool</source>
        <translation>无/偏移/工具偏移</translation>
    </message>
    <message>
        <location filename="../widgets/robtargetitem.cpp" line="28"/>
        <source>Offs</source>
        <translation>偏移</translation>
    </message>
    <message>
        <location filename="../widgets/robtargetitem.cpp" line="29"/>
        <source>Reltool</source>
        <translation>工具偏移</translation>
    </message>
</context>
<context>
    <name>SocketCreateWidget</name>
    <message>
        <location filename="../widgets/socketcreatewidget.cpp" line="51"/>
        <source>Socket Type:</source>
        <translation>套接字类型：</translation>
    </message>
    <message>
        <location filename="../widgets/socketcreatewidget.cpp" line="56"/>
        <source>IP:</source>
        <translation>IP：</translation>
    </message>
    <message>
        <location filename="../widgets/socketcreatewidget.cpp" line="69"/>
        <source>Terminator:</source>
        <translation>结束符：</translation>
    </message>
    <message>
        <location filename="../widgets/socketcreatewidget.cpp" line="78"/>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <location filename="../widgets/socketcreatewidget.cpp" line="80"/>
        <source>name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <location filename="../widgets/socketcreatewidget.cpp" line="143"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location filename="../widgets/socketcreatewidget.cpp" line="150"/>
        <location filename="../widgets/socketcreatewidget.cpp" line="158"/>
        <location filename="../widgets/socketcreatewidget.cpp" line="170"/>
        <source>Socket</source>
        <translation>套接字</translation>
    </message>
</context>
<context>
    <name>TriggIO</name>
    <message>
        <location filename="../widgets/triggio.cpp" line="105"/>
        <source>TriggData:</source>
        <translation>触发数据：</translation>
    </message>
    <message>
        <location filename="../widgets/triggio.cpp" line="108"/>
        <source>Distance:</source>
        <translation>距离：</translation>
    </message>
    <message>
        <location filename="../widgets/triggio.cpp" line="111"/>
        <source>IO:</source>
        <translation>IO：</translation>
    </message>
    <message>
        <location filename="../widgets/triggio.cpp" line="116"/>
        <source>Value:</source>
        <translation>值：</translation>
    </message>
    <message>
        <location filename="../widgets/triggio.cpp" line="216"/>
        <source>a TriggData</source>
        <translation>触发数据</translation>
    </message>
    <message>
        <location filename="../widgets/triggio.cpp" line="218"/>
        <source>a DO</source>
        <translation>DO 信号</translation>
    </message>
    <message>
        <location filename="../widgets/triggio.cpp" line="221"/>
        <source>a value</source>
        <translation>值</translation>
    </message>
    <message>
        <location filename="../widgets/triggio.cpp" line="225"/>
        <source>a GO</source>
        <translation>GO 信号</translation>
    </message>
    <message>
        <location filename="../widgets/triggio.cpp" line="245"/>
        <source>The number should not be greater than %1!</source>
        <translation>数值不能大于 %1！</translation>
    </message>
</context>
<context>
    <name>VarGroupWidget</name>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="25"/>
        <source>Variable</source>
        <translation>变量</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="25"/>
        <source>IO</source>
        <translation>IO</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="25"/>
        <source>Socket</source>
        <translation>套接字</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="25"/>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="26"/>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="26"/>
        <source>Wobj</source>
        <translation>工件</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="26"/>
        <source>Function</source>
        <translation>函数</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="28"/>
        <source>Group:</source>
        <translation>组：</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="30"/>
        <source>Type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="32"/>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="34"/>
        <source>Insert var name</source>
        <translation>插入名称</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="60"/>
        <source>DI</source>
        <translation>DI</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="61"/>
        <source>DO</source>
        <translation>DO</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="62"/>
        <source>GI</source>
        <translation>GI</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="63"/>
        <source>GO</source>
        <translation>GO</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="64"/>
        <source>AI</source>
        <translation>AI</translation>
    </message>
    <message>
        <location filename="../widgets/vargroupwidget.cpp" line="65"/>
        <source>AO</source>
        <translation>AO</translation>
    </message>
</context>
<context>
    <name>WaitSyncTaskWidget</name>
    <message>
        <location filename="../widgets/waitsynctaskwidget.cpp" line="47"/>
        <source>sync:</source>
        <translation>同步：</translation>
    </message>
    <message>
        <location filename="../widgets/waitsynctaskwidget.cpp" line="51"/>
        <source>task:</source>
        <translation>任务：</translation>
    </message>
    <message>
        <location filename="../widgets/waitsynctaskwidget.cpp" line="55"/>
        <source>timeout:</source>
        <translation>超时：</translation>
    </message>
    <message>
        <location filename="../widgets/waitsynctaskwidget.cpp" line="159"/>
        <source>sync id</source>
        <translation>同步标识</translation>
    </message>
    <message>
        <location filename="../widgets/waitsynctaskwidget.cpp" line="161"/>
        <source>tasks list</source>
        <translation>任务列表</translation>
    </message>
</context>
</TS>
