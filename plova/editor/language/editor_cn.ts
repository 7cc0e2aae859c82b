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
    <name>DMenu</name>
    <message>
        <location filename="../dmenu.cpp" line="18"/>
        <source>Form</source>
        <translation>窗体</translation>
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
        <location filename="../knscintilla.cpp" line="291"/>
        <source>Cannot save %1. Discard the changes?</source>
        <translation>无法保存 %1。放弃这些修改吗？</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="311"/>
        <source>Loaded from %1</source>
        <translation>已从 %1 载入</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="319"/>
        <source>Cleared</source>
        <translation>已清空</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="365"/>
        <source>Saved to %1</source>
        <translation>已保存到 %1</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="809"/>
        <source>Variables can only be insterted within declaration area!</source>
        <translation>变量只能插入到声明区内！</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="814"/>
        <source>Cannot find declaration area!</source>
        <translation>找不到声明区！</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="866"/>
        <source>Instructions can only be insterted after declaration area!</source>
        <translation>指令只能插入到声明区之后的函数内！</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="990"/>
        <source>Please move the cursor inside any function!</source>
        <translation>请将光标移到某个函数内！</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="1003"/>
        <source>Function definition at line %1 is invalid!</source>
        <translation>第 %1 行的函数定义无效！</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="1009"/>
        <source>function</source>
        <translation>函数</translation>
    </message>
    <message>
        <location filename="../knscintilla.cpp" line="1012"/>
        <source>New fuction is nothing changed!</source>
        <translation>新函数没有任何改动！</translation>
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
<context>
    <name>plova::CoderProjectPage</name>
    <message>
        <location filename="../coderprojectpage.cpp" line="108"/>
        <source>KN Code</source>
        <translation>KN 程序</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="159"/>
        <location filename="../coderprojectpage.cpp" line="324"/>
        <location filename="../coderprojectpage.cpp" line="333"/>
        <source>No Task</source>
        <translation>无任务</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="184"/>
        <source>Check the program</source>
        <translation>检查程序</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="185"/>
        <source>Run in a loop or once</source>
        <translation>循环运行或单次运行</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="186"/>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="187"/>
        <source>Program pointer target</source>
        <translation>程序指针目标</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="188"/>
        <source>Move the program pointer</source>
        <translation>移动程序指针</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="503"/>
        <location filename="../coderprojectpage.cpp" line="553"/>
        <source>Cursor</source>
        <translation>光标</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="517"/>
        <location filename="../coderprojectpage.cpp" line="532"/>
        <location filename="../coderprojectpage.cpp" line="598"/>
        <source>No controller connected</source>
        <translation>未连接控制器</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="543"/>
        <location filename="../coderprojectpage.cpp" line="584"/>
        <source>No available task</source>
        <translation>没有可用的任务</translation>
    </message>
    <message>
        <location filename="../coderprojectpage.cpp" line="555"/>
        <source>No available file</source>
        <translation>没有可用的文件</translation>
    </message>
</context>
</TS>
