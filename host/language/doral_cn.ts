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
        <translation>Doral</translation>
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
    <name>Server</name>
    <message>
        <source>console line longer than %1 bytes dropped</source>
        <translation>控制台行超过 %1 字节，已丢弃</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>sh runs regular files only: %1</source>
        <translation>sh 只运行普通文件：%1</translation>
    </message>
    <message>
        <source>sh line %1 longer than %2 bytes, file stopped: %3</source>
        <translation>sh 第 %1 行超过 %2 字节，文件已停止：%3</translation>
    </message>
    <message>
        <source>su refused: next try in %1 s</source>
        <translation>su 被拒绝：%1 秒后可再试</translation>
    </message>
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
        <translation>%1&gt; %2</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不足</translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <translation>未知选项：%1</translation>
    </message>
    <message>
        <source>usage: %2</source>
        <translation>用法：%2</translation>
    </message>
    <message>
        <source>unknown command: %1</source>
        <translation>未知命令：%1</translation>
    </message>
    <message>
        <source>no cmobj</source>
        <translation>没有子节点</translation>
    </message>
    <message>
        <source>hello</source>
        <translation>hello</translation>
    </message>
    <message>
        <source>m [&lt;full_name&gt;]</source>
        <translation>m [&lt;full_name&gt;]</translation>
    </message>
    <message>
        <source>Enter module manager</source>
        <translation>进入模块管理器</translation>
    </message>
    <message>
        <source>c &lt;name&gt; | -i=&lt;index&gt;</source>
        <translation>c &lt;name&gt; | -i=&lt;index&gt;</translation>
    </message>
    <message>
        <source>Visit cmobj of current mobj with given name or index</source>
        <translation>按名称或序号进入当前节点的子节点</translation>
    </message>
    <message>
        <source>r | cd &lt;relative_name&gt;</source>
        <translation>r | cd &lt;relative_name&gt;</translation>
    </message>
    <message>
        <source>Visit rmobj of current mobj with relativ path</source>
        <translation>按相对路径进入当前节点的下级节点</translation>
    </message>
    <message>
        <source>p [&lt;level&gt;]</source>
        <translation>p [&lt;level&gt;]</translation>
    </message>
    <message>
        <source>Visit pmobj of current mobj with level</source>
        <translation>按层数进入当前节点的上级节点</translation>
    </message>
    <message>
        <source>names | ls</source>
        <translation>names | ls</translation>
    </message>
    <message>
        <source>Display cmobj names of current mobj</source>
        <translation>显示当前节点的子节点名称</translation>
    </message>
    <message>
        <source>g | get</source>
        <translation>g | get</translation>
    </message>
    <message>
        <source>Get value of current mobj</source>
        <translation>读取当前节点的值</translation>
    </message>
    <message>
        <source>s | set [-null | -bool= | -int= | -double=]&lt;value&gt;</source>
        <translation>s | set [-null | -bool= | -int= | -double=]&lt;value&gt;</translation>
    </message>
    <message>
        <source>Set value of current mobj or its rmobj</source>
        <translation>设置当前节点或其下级节点的值</translation>
    </message>
    <message>
        <source>cp &lt;full_name&gt; [-nai] [-ar]</source>
        <translation>cp &lt;full_name&gt; [-nai] [-ar]</translation>
    </message>
    <message>
        <source>Copy from given full name</source>
        <translation>从给定全名的节点复制</translation>
    </message>
    <message>
        <source>clear [-nad] [-ov]</source>
        <translation>clear [-nad] [-ov]</translation>
    </message>
    <message>
        <source>Clear current item</source>
        <translation>清空当前节点</translation>
    </message>
    <message>
        <source>insert &lt;name&gt;</source>
        <translation>insert &lt;name&gt;</translation>
    </message>
    <message>
        <source>Insert a mobj with given name</source>
        <translation>插入给定名称的节点</translation>
    </message>
    <message>
        <source>remove &lt;name&gt;</source>
        <translation>remove &lt;name&gt;</translation>
    </message>
    <message>
        <source>Remove the mobj with given name</source>
        <translation>删除给定名称的节点</translation>
    </message>
    <message>
        <source>import &lt;JSON | XML&gt; -data=&lt;JSON_text | XML_text&gt;</source>
        <translation>import &lt;JSON | XML&gt; -data=&lt;JSON_text | XML_text&gt;</translation>
    </message>
    <message>
        <source>Import data string with specific type</source>
        <translation>按指定格式导入数据文本</translation>
    </message>
    <message>
        <source>export &lt;JSON | XML&gt; [-c]</source>
        <translation>export &lt;JSON | XML&gt; [-c]</translation>
    </message>
    <message>
        <source>Export current mobj with specific type, option -c is compact</source>
        <translation>按指定格式导出当前节点，选项 -c 为紧凑格式</translation>
    </message>
    <message>
        <source>wait &lt;msec&gt;</source>
        <translation>wait &lt;msec&gt;</translation>
    </message>
    <message>
        <source>Wait for a period and cache future commands</source>
        <translation>等待一段时间，其间的命令暂存后执行</translation>
    </message>
    <message>
        <source>sh [-v] &lt;path&gt;</source>
        <translation>sh [-v] &lt;path&gt;</translation>
    </message>
    <message>
        <source>Run shell file with given path</source>
        <translation>运行给定路径的命令文件</translation>
    </message>
    <message>
        <source>log [-d | --disable]</source>
        <translation>log [-d | --disable]</translation>
    </message>
    <message>
        <source>Install LOG message handler</source>
        <translation>安装日志消息处理器</translation>
    </message>
    <message>
        <source>su [-user=&lt;user_name&gt; -passwd=&lt;password&gt;]</source>
        <translation>su [-user=&lt;user_name&gt; -passwd=&lt;password&gt;]</translation>
    </message>
    <message>
        <source>Enter root mode with given login info, you can also use dialog to input by input no parameters</source>
        <translation>用给定的登录信息进入 root 模式；不带参数时可在对话框中输入</translation>
    </message>
    <message>
        <source>
%1&gt;</source>
        <translation>
%1&gt;</translation>
    </message>
    <message>
        <source>module not exists</source>
        <translation>模块不存在</translation>
    </message>
    <message>
        <source>cmobj not exists</source>
        <translation>子节点不存在</translation>
    </message>
    <message>
        <source>rmobj not exists</source>
        <translation>下级节点不存在</translation>
    </message>
    <message>
        <source>pmobj not exists</source>
        <translation>上级节点不存在</translation>
    </message>
    <message>
        <source>type: [%1], value: [%2]</source>
        <translation>类型：[%1]，值：[%2]</translation>
    </message>
    <message>
        <source>ori	type: [%1], value: [%2]</source>
        <translation>原	类型：[%1]，值：[%2]</translation>
    </message>
    <message>
        <source>new	type: [%1], value: [%2]</source>
        <translation>新	类型：[%1]，值：[%2]</translation>
    </message>
    <message>
        <source>%1 inserted</source>
        <translation>已插入 %1</translation>
    </message>
    <message>
        <source>insert falied</source>
        <translation>插入失败</translation>
    </message>
    <message>
        <source>%1 removed</source>
        <translation>已删除 %1</translation>
    </message>
    <message>
        <source>remove falied</source>
        <translation>删除失败</translation>
    </message>
    <message>
        <source>import failed: %1</source>
        <translation>导入失败：%1</translation>
    </message>
    <message>
        <source>not an XML text</source>
        <translation>不是 XML 文本</translation>
    </message>
    <message>
        <source>sh nested deeper than %1 levels: %2</source>
        <translation>sh 嵌套超过 %1 层：%2</translation>
    </message>
    <message>
        <source>cannot open sh file: %1</source>
        <translation>无法打开命令文件：%1</translation>
    </message>
    <message>
        <source>log tracking is %1</source>
        <translation>日志跟踪：%1</translation>
    </message>
    <message>
        <source>root user logout</source>
        <translation>root 用户已退出</translation>
    </message>
    <message>
        <source>empty user or password</source>
        <translation>用户名或密码为空</translation>
    </message>
    <message>
        <source>login to root user</source>
        <translation>已登录 root 用户</translation>
    </message>
    <message>
        <source>incorrect password attempts</source>
        <translation>密码错误</translation>
    </message>
</context>
</TS>
